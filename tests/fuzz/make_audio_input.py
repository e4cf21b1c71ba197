#!/usr/bin/env python3
"""Writes an input for the audioBlock fuzz target (AudioBlockFuzz.cpp) from a readable description,
for seeds and regression cases. The byte layout mirrors the reads of audioBlock() in order:

    python3 make_audio_input.py OUT.bin '{"rate": 48000, "meter": 2, "settings": {"RmsWindow": 0.0},
        "blocks": [{"n": 480, "kind": "sine", "level": 0.5, "frequency": 0.02,
                    "specials": [[0, 100, "1e10"]]}], "drain": true}'

Settings take normalised values (0..1) by parameter ID; trims take a normalised value or "nan",
"inf", "-inf".
"""
import json
import struct
import sys

RATES = [8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000]
SETTINGS = ["ForceMono", "ShowMeterValues", "ShowHoldNeedle", "ShowInstanceLabel", "HideAll", "ShowDualMeters",
            "ShowMetersOnly", "RiseVU", "FallVU", "RiseDIN", "FallDIN", "RMSanalog", "RmsWindow", "RmsRedThreshold",
            "RmsComfortZone", "RmsOffset", "VUmode", "Overshoot", "LEDpeakLevel", "LEDclipLevel", "LEDclipHoldTime",
            "LEDclipHoldInf", "VUholdTime", "VUholdTimeInf", "ReadoutHoldTime", "ReadoutHoldTimeInf", "CalVU", "CalDIN"]
SPECIALS = ["nan", "inf", "-inf", "0", "-0", "1e-40", "FLT_MIN", "1e38", "-1e38", "FLT_MAX", "-FLT_MAX", "1e30",
            "1e10", "1", "-1", "0.5"]
LEVELS = [0.0, 1e-40, 1e-6, 0.01, 0.5, 1.0, 2.0, 100.0, 1e10, 1e30, 1e38]
KINDS = ["silence", "dc", "sine", "noise", "bytes"]


class Writer:
    def __init__(self):
        self.out = bytearray()

    def byte(self, v):
        self.out.append(v & 0xFF)

    def flag(self, on):
        self.byte(1 if on else 0)

    def u16(self, v):
        self.out += struct.pack("<H", v & 0xFFFF)

    def u32(self, v):
        self.out += struct.pack("<I", v & 0xFFFFFFFF)

    def pick(self, index):  # pick(count) reads u16 % count
        self.u16(index)

    def unit(self, x):
        self.u16(round(max(0.0, min(1.0, x)) * 65535))


def rate(w, r):
    if r in RATES:
        w.flag(False)
        w.pick(RATES.index(r))
    else:
        w.flag(True)
        w.u32(int(r) - 8000)


def main():
    out_path, config = sys.argv[1], json.loads(sys.argv[2])
    w = Writer()
    rate(w, config.get("rate", 48000))
    w.flag(config.get("channels", 2) == 1)
    w.flag(config.get("double", False))
    w.pick(config.get("meter", 0))
    w.pick(config.get("solo", 0))
    w.pick(config.get("duo", 0))
    w.flag(config.get("disableHidden", False))
    settings = config.get("settings", {})
    for name in SETTINGS:
        w.flag(name in settings)
        if name in settings:
            w.unit(settings[name])
    trims = config.get("trims", {})
    for name in ["TrimL", "TrimR", "TrimMid", "TrimSide"]:
        w.flag(name in trims)
        if name in trims:
            value = trims[name]
            if isinstance(value, str):
                w.pick({"nan": 5, "inf": 6, "-inf": 7}[value])
            else:
                w.pick(0)
                w.unit(value)
    w.flag(config.get("link", False))
    blocks = config.get("blocks", [])
    w.pick(len(blocks) - 1)
    for b in blocks:
        events = 0
        for bit, key in enumerate(["resetHold", "resetClip", "resetReadouts", "meter", "display", "setting", "rate"]):
            if key in b:
                events |= 1 << bit
        w.byte(events)
        if "meter" in b:
            w.pick(b["meter"])
        if "display" in b:
            solo, value = b["display"]
            w.flag(solo)
            w.pick(value)
        if "setting" in b:
            name, value = b["setting"]
            w.pick(SETTINGS.index(name))
            w.unit(value)
        if "rate" in b:
            rate(w, b["rate"])
        n = b.get("n", 0)
        w.pick(n)
        kind = KINDS.index(b.get("kind", "silence"))
        w.pick(kind)
        w.pick(LEVELS.index(b.get("level", 0.0)))
        w.unit(b.get("frequency", 0.0))
        w.u32(b.get("seed", 1))
        if kind == 4:
            channels = config.get("channels", 2)
            for v in b.get("samples", [0] * (n * channels)):
                w.u16(v)
        specials = b.get("specials", [])
        w.pick(len(specials))
        for channel, position, value in specials:
            w.pick(channel)
            w.pick(position)
            w.pick(SPECIALS.index(value))
    w.flag(config.get("drain", False))
    with open(out_path, "wb") as f:
        f.write(w.out)


if __name__ == "__main__":
    main()
