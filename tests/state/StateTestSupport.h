#pragma once

#include "engine/Processor.h"
#include "engine/SafeXml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace qarn::test
{
// Every field that a state document can change, for comparing a processor before and after.
struct StateSnapshot
{
    juce::String presetName, instanceLabel;
    int32_t lastPresetNumber = 0, guiSize = 0, skin = 0, meterType = 0, displaySolo = 0, displayDuo = 0;
    std::array<float, 4> trims {};
    bool link = false;
    std::array<float, numSettings> settings {};

    explicit StateSnapshot (const Processor& p)
        : presetName (p.presetName),
          instanceLabel (p.instanceLabel),
          lastPresetNumber (p.lastPresetNumber),
          guiSize (p.guiSize),
          skin (p.skin),
          meterType (p.meterType),
          displaySolo (p.displaySolo),
          displayDuo (p.displayDuo),
          trims { p.trimL->get(), p.trimR->get(), p.trimMid->get(), p.trimSide->get() },
          link (p.link->get())
    {
        for (size_t i = 0; i < settings.size(); ++i)
            settings[i] = p.settingParams[i]->value;
    }

    bool operator== (const StateSnapshot& o) const
    {
        return presetName == o.presetName && instanceLabel == o.instanceLabel && lastPresetNumber == o.lastPresetNumber
               && guiSize == o.guiSize && skin == o.skin && meterType == o.meterType && displaySolo == o.displaySolo
               && displayDuo == o.displayDuo && trims == o.trims && link == o.link && settings == o.settings;
    }
    bool operator!= (const StateSnapshot& o) const { return ! operator== (o); }
};

// The same state as read back from a host state. A setting travels there normalised; within
// about 2e-8 of zero, in a range that starts below zero, many floats share one normalised value,
// so a value set on the GUI may come back as another of them, at most about 1e-15 away (the
// document written again is the same).
inline void expectSameState (const StateSnapshot& read, const StateSnapshot& written)
{
    auto a = read;
    a.settings = written.settings;
    EXPECT_TRUE (a == written);
    for (size_t i = 0; i < read.settings.size(); ++i)
        EXPECT_NEAR (read.settings[i], written.settings[i], 1.0e-6f * std::max (1.0f, std::abs (written.settings[i])))
            << i;
}

// What a preset carries besides its texts and settings (a preset holds each setting rounded to
// its decimals) reads back exactly.
inline void expectSamePresetState (const StateSnapshot& read, const StateSnapshot& written)
{
    EXPECT_EQ (read.skin, written.skin);
    EXPECT_EQ (read.meterType, written.meterType);
    EXPECT_EQ (read.displaySolo, written.displaySolo);
    EXPECT_EQ (read.displayDuo, written.displayDuo);
    EXPECT_EQ (read.trims, written.trims);
    EXPECT_EQ (read.link, written.link);
}

// Every value that later code uses as an index or a level is inside its range.
inline void expectAllInRange (const Processor& p)
{
    EXPECT_TRUE (p.guiSize >= 0 && p.guiSize <= 5) << p.guiSize;
    EXPECT_TRUE (p.skin >= 0 && p.skin <= 7) << p.skin;
    EXPECT_TRUE (p.meterType >= 0 && p.meterType <= 2) << p.meterType;
    EXPECT_TRUE (p.displaySolo >= 0 && p.displaySolo <= 2) << p.displaySolo;
    EXPECT_TRUE (p.displayDuo >= 0 && p.displayDuo <= 1) << p.displayDuo;
    for (auto* trim : { p.trimL, p.trimR, p.trimMid, p.trimSide })
        EXPECT_TRUE (trim->get() >= -24.0f && trim->get() <= 24.0f) << trim->get();
    for (const auto& param : p.settingParams)
        EXPECT_TRUE (param->value >= param->minimum && param->value <= param->maximum)
            << param->name << " " << param->value.load();
}

// Sets every field of the state to a value different from the built-in defaults.
inline void setEverythingOffDefault (Processor& p)
{
    p.presetName = "My \"Mix\" <1> & more";
    p.instanceLabel = juce::String::fromUTF8 ("Bus \xc3\xa4 1");
    p.lastPresetNumber = 9;
    p.guiSize = 1;
    p.skin = 6;
    p.meterType = 2;
    p.displaySolo = 2;
    p.displayDuo = 1;
    p.trimL->setValueNotifyingHost (p.trimL->convertTo0to1 (-6.0f));
    p.trimR->setValueNotifyingHost (p.trimR->convertTo0to1 (3.5f));
    p.trimMid->setValueNotifyingHost (p.trimMid->convertTo0to1 (-0.2f));
    p.trimSide->setValueNotifyingHost (p.trimSide->convertTo0to1 (12.3f));
    p.link->setValueNotifyingHost (1.0f);
    for (auto& param : p.settingParams)
    {
        // A value inside the range that no default has.
        const auto v = param->kind == paramKindNumber ? param->minimum + 0.37f * (param->maximum - param->minimum)
                                                      : (param->isOn() ? 0.0f : 1.0f);
        param->setPlainValue (v);
    }
}

inline juce::MemoryBlock stateOf (Processor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// The text of a chunk as chunkWithText and the processor write it (with a closing NUL).
inline juce::String chunkText (const juce::MemoryBlock& block)
{
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8,
                                   static_cast<int> (block.getSize()) - 9);
}

// A host state of the bytes as they stand.
inline juce::MemoryBlock chunkWithBytes (const std::string& bytes)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (static_cast<int> (SafeXml::stateChunkMagic));
    out.writeInt (static_cast<int> (bytes.size()));
    out.write (bytes.data(), bytes.size());
    out.writeByte (0);
    out.flush();
    return block;
}

inline juce::MemoryBlock chunkWithText (const juce::String& text)
{
    return chunkWithBytes (text.toStdString());
}

inline void setState (Processor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}
} // namespace qarn::test
