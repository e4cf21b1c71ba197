// Helper for the end-to-end test of the stand-alone program: prepares and inspects its
// settings file and compares a JACK recording of its inputs and outputs.
//
//   qarn_e2e_tool state TRIM_L_DB          base-64 state chunk: dual view, left trim set
//   qarn_e2e_tool view-state NAME=VALUE...  base-64 state chunk with the given display state:
//       skin, size (GUI size index), type (meter type), label (instance label text, shown),
//       trimL (left trim, dB), and any setting by its ID (ShowDualMeters=1, RmsOffset=4, ...) as a
//       plain value
//   qarn_e2e_tool view-of BASE64           skin, size, label and trimL of a processor given that
//       chunk, one NAME=VALUE a line
//   qarn_e2e_tool trim-of BASE64           left trim (dB) of a processor given that chunk
//   qarn_e2e_tool setting-of BASE64 ID     plain value of a setting (ShowDualMeters, ...) in that chunk
//   qarn_e2e_tool set FILE KEY VALUE       sets a key of a settings file (created if missing)
//   qarn_e2e_tool get FILE KEY             prints a key's value
//   qarn_e2e_tool keys FILE                prints every key, one a line
//   qarn_e2e_tool keeps FILE EARLIER       every key of settings file EARLIER is in FILE with the
//       same value; else prints the first that is not and exits 1
//   qarn_e2e_tool compare WAV GAIN_L GAIN_R
//       WAV holds input L, input R, output L, output R. After aligning, and from 100 ms on,
//       each output must equal its input times the gain (0: silence).

#include "engine/Processor.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <iostream>

namespace
{
juce::PropertiesFile openSettings (const juce::String& path)
{
    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = -1;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return juce::PropertiesFile (juce::File::getCurrentWorkingDirectory().getChildFile (path), options);
}

int makeState (float trimLDb)
{
    Processor processor;
    processor.settingParams[Setting::ShowDualMeters]->setValue (1.0f);
    processor.trimL->setValueNotifyingHost (processor.trimL->convertTo0to1 (trimLDb));
    juce::MemoryBlock data;
    processor.getStateInformation (data);
    std::cout << data.toBase64Encoding() << std::endl;
    return data.isEmpty() ? 1 : 0;
}

int makeViewState (const juce::StringArray& assignments)
{
    Processor processor;
    for (auto& assignment : assignments)
    {
        const auto name = assignment.upToFirstOccurrenceOf ("=", false, false);
        const auto value = assignment.fromFirstOccurrenceOf ("=", false, false);
        if (name.isEmpty() || ! assignment.containsChar ('='))
        {
            std::cerr << "not NAME=VALUE: " << assignment << std::endl;
            return 2;
        }

        if (name == "skin")
            processor.skin = value.getIntValue();
        else if (name == "size")
            processor.guiSize = value.getIntValue();
        else if (name == "type")
            processor.meterType = value.getIntValue();
        else if (name == "trimL")
            processor.trimL->setValueNotifyingHost (processor.trimL->convertTo0to1 (value.getFloatValue()));
        else if (name == "label")
        {
            processor.instanceLabel = value;
            processor.settingParams[Setting::ShowInstanceLabel]->setPlainValue (1.0f);
        }
        else
        {
            auto found = false;
            for (auto& param : processor.settingParams)
                if (param->name == name)
                {
                    param->setPlainValue (value.getFloatValue());
                    found = true;
                }
            if (! found)
            {
                std::cerr << "no such setting: " << name << std::endl;
                return 2;
            }
        }
    }

    juce::MemoryBlock data;
    processor.getStateInformation (data);
    std::cout << data.toBase64Encoding() << std::endl;
    return data.isEmpty() ? 1 : 0;
}

// The state as the program stored it (base64), given to `processor`; false, with a line, when it
// cannot be decoded.
bool restore (const juce::String& base64, Processor& processor)
{
    juce::MemoryBlock data;
    if (! data.fromBase64Encoding (base64) || data.isEmpty())
    {
        std::cout << "undecodable" << std::endl;
        return false;
    }
    processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    return true;
}

int trimOf (const juce::String& base64)
{
    Processor processor;
    if (! restore (base64, processor))
        return 1;
    std::cout << juce::String (processor.trimL->get(), 1) << std::endl;
    return 0;
}

int viewOf (const juce::String& base64)
{
    Processor processor;
    if (! restore (base64, processor))
        return 1;
    std::cout << "skin=" << processor.skin.load() << "\nsize=" << processor.guiSize.load()
              << "\nlabel=" << processor.instanceLabel << "\ntrimL=" << juce::String (processor.trimL->get(), 1)
              << std::endl;
    return 0;
}

int settingOf (const juce::String& base64, const juce::String& id)
{
    juce::MemoryBlock data;
    const auto index = settingIndexForId (id);
    if (index < 0 || ! data.fromBase64Encoding (base64) || data.isEmpty())
    {
        std::cout << "undecodable" << std::endl;
        return 1;
    }
    Processor processor;
    processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    std::cout << juce::String (processor.setting (index)) << std::endl;
    return 0;
}

double rmsOf (const float* data, int start, int end)
{
    double sum = 0.0;
    for (int i = start; i < end; ++i)
        sum += static_cast<double> (data[i]) * data[i];
    return std::sqrt (sum / std::max (1, end - start));
}

int compare (const juce::String& path, double gainL, double gainR)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (path)));
    if (reader == nullptr || reader->numChannels != 4 || reader->lengthInSamples < 24000)
    {
        std::cout << "unreadable or short recording: " << path << std::endl;
        return 1;
    }

    const auto length = static_cast<int> (reader->lengthInSamples);
    juce::AudioBuffer<float> rec (4, length);
    reader->read (&rec, 0, length, 0, true, true);

    const auto start = static_cast<int> (reader->sampleRate * 0.1);
    const double gains[2] = { gainL, gainR };
    const int maxLag = 2048;

    for (int ch = 0; ch < 2; ++ch)
        if (rmsOf (rec.getReadPointer (ch), start, length) < 0.05)
        {
            std::cout << "input " << ch << " is (nearly) silent; nothing to compare" << std::endl;
            return 1;
        }

    // The output follows the input by a fixed number of samples (0 inside one JACK cycle).
    int bestLag = 0;
    if (gainL != 0.0 || gainR != 0.0)
    {
        double bestError = std::numeric_limits<double>::max();
        const auto probeEnd = std::min (length, start + maxLag + 8192);
        for (int lag = 0; lag <= maxLag; ++lag)
        {
            double error = 0.0;
            for (int ch = 0; ch < 2; ++ch)
            {
                const auto* in = rec.getReadPointer (ch);
                const auto* out = rec.getReadPointer (ch + 2);
                for (int i = start + maxLag; i < probeEnd; ++i)
                {
                    const auto d = out[i] - gains[ch] * in[i - lag];
                    error += d * d;
                }
            }
            if (error < bestError)
            {
                bestError = error;
                bestLag = lag;
            }
        }
    }

    bool ok = true;
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto* in = rec.getReadPointer (ch);
        const auto* out = rec.getReadPointer (ch + 2);
        double maxError = 0.0;
        for (int i = start + bestLag; i < length; ++i)
            maxError = std::max (maxError, std::abs (out[i] - gains[ch] * in[i - bestLag]));

        const auto inRms = rmsOf (in, start, length - bestLag);
        const auto outRms = rmsOf (out, start + bestLag, length);
        const auto levelDb = 20.0 * std::log10 (std::max (outRms, 1e-12) / inRms);
        const auto expectedDb = gains[ch] > 0.0 ? 20.0 * std::log10 (gains[ch]) : -240.0;

        const auto channelOk = maxError <= 1e-5 && (gains[ch] == 0.0 || std::abs (levelDb - expectedDb) < 0.01);
        std::cout << (ch == 0 ? "left" : "right") << ": lag " << bestLag << ", max error " << maxError << ", level "
                  << juce::String (levelDb, 2) << " dB (expected " << juce::String (expectedDb, 2) << " dB) "
                  << (channelOk ? "ok" : "FAILED") << std::endl;
        ok = ok && channelOk;
    }
    return ok ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::StringArray args (argv + 1, argc - 1);
    const auto& command = args[0];

    if (command == "state" && args.size() == 2)
        return makeState (args[1].getFloatValue());
    if (command == "view-state")
        return makeViewState (juce::StringArray (args.begin() + 1, args.size() - 1));
    if (command == "view-of" && args.size() == 2)
        return viewOf (args[1]);
    if (command == "trim-of" && args.size() == 2)
        return trimOf (args[1]);
    if (command == "setting-of" && args.size() == 3)
        return settingOf (args[1], args[2]);
    if (command == "set" && args.size() == 4)
    {
        auto settings = openSettings (args[1]);
        settings.setValue (args[2], args[3]);
        return settings.save() ? 0 : 1;
    }
    if (command == "get" && args.size() == 3)
    {
        auto settings = openSettings (args[1]);
        std::cout << settings.getValue (args[2]) << std::endl;
        return settings.containsKey (args[2]) ? 0 : 1;
    }
    if (command == "keys" && args.size() == 2)
    {
        auto settings = openSettings (args[1]);
        for (auto& key : settings.getAllProperties().getAllKeys())
            std::cout << key << std::endl;
        return 0;
    }
    if (command == "keeps" && args.size() == 3)
    {
        const auto now = openSettings (args[1]).getAllProperties();
        const auto earlier = openSettings (args[2]).getAllProperties();
        for (auto& key : earlier.getAllKeys())
            if (! now.containsKey (key) || now[key] != earlier[key])
            {
                std::cout << (now.containsKey (key) ? "changed: " : "missing: ") << key << std::endl;
                return 1;
            }
        return 0;
    }
    if (command == "compare" && args.size() == 4)
        return compare (args[1], args[2].getDoubleValue(), args[3].getDoubleValue());

    std::cerr << "usage: see the comment at the top of E2eTool.cpp" << std::endl;
    return 2;
}
