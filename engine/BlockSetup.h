#pragma once

#include <cstdint>

namespace MeterEngine
{
// Which signals the two needles show (the table of needle sources by view and display mode).
enum class NeedleSource
{
    left,     // mono input: both needles show L
    mid,      // single view "M" or ForceMono: both show (L + R) / 2
    leftRight,
    midSide
};

// The reset requests as one block takes them; each is cleared by the sample that acts on it.
struct ResetRequests
{
    bool hold = false, clip = false, readouts = false;

    bool any() const noexcept { return hold || clip || readouts; }
};

// Everything the per-sample loop needs that is fixed for the block.
struct BlockSetup
{
    int numSamples = 0;
    bool mono = false;      // needles and output from channel 0 only
    bool dual = true;
    bool trimsActive = true;
    bool trimLOn = false, trimROn = false, linkOn = false, forceMono = false;
    bool isRms = false;
    bool valueFromFirstModel = true; // single view: value readout from model 0 only
    NeedleSource source = NeedleSource::leftRight;
    double gainL = 1.0, gainR = 1.0;
    double calibration = 1.0, peakScale = 1.0, clipGain = 1.0;
    int32_t vuHold = 0, clipHold = 0, readoutHold = 0;
    bool vuInf = false, clipInf = false, readoutInf = false;
    uint64_t windowLength = 0;
};
} // namespace MeterEngine
