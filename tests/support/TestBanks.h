#pragma once

// Small banks written by the tests themselves: a ZIP with "catalog.json" and WAV entries.

#include "bank/BirdBank.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>
#include <vector>

namespace testbanks
{
// One recording to put into a test bank.
struct Entry
{
    juce::String id;
    juce::String name;
    juce::String scientific;
    std::vector<float> samples; // channel 0; `channels` copies of it are written
    double sampleRate = 48000.0;
    int channels = 1;
    int bitsPerSample = 16;
    juce::String filename; // empty: "<id>.wav"
    bool writeWav = true;  // false: the catalogue names an entry the archive lacks
};

inline juce::MemoryBlock wavBytes (const std::vector<float>& samples, double rate, int channels, int bits)
{
    juce::MemoryBlock block;
    {
        juce::WavAudioFormat wav;
        auto* stream = new juce::MemoryOutputStream (block, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (stream, rate, (unsigned int) channels, bits, {}, 0));
        if (writer == nullptr)
        {
            delete stream;
            return block;
        }
        juce::AudioBuffer<float> buffer (channels, (int) samples.size());
        for (int c = 0; c < channels; ++c)
            for (size_t i = 0; i < samples.size(); ++i)
                buffer.setSample (c, (int) i, samples[i]);
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }
    return block;
}

// A sine of the given length and frequency, scaled to `peak`.
inline std::vector<float> sine (int frames, double frequency, double rate, float peak = 0.5f)
{
    std::vector<float> out ((size_t) frames);
    for (int i = 0; i < frames; ++i)
        out[(size_t) i] = peak * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * i / rate);
    return out;
}

inline Entry entry (const juce::String& id, std::vector<float> samples, double rate = 48000.0)
{
    Entry e;
    e.id = id;
    e.name = "Name of " + id;
    e.scientific = "Scientific " + id;
    e.samples = std::move (samples);
    e.sampleRate = rate;
    return e;
}

// A recording of constant level: every frame reads the same value, which makes levels easy to follow.
inline std::vector<float> flat (int frames, float value = 0.5f)
{
    return std::vector<float> ((size_t) frames, value);
}

// An entry written as float WAV, so that the samples come back exactly.
inline Entry floatEntry (const juce::String& id, std::vector<float> samples, double rate = 48000.0)
{
    auto e = entry (id, std::move (samples), rate);
    e.bitsPerSample = 32;
    return e;
}

// Writes a bank; `catalogue` overrides the generated catalogue text when not empty.
inline void write (const juce::File& file, const std::vector<Entry>& entries, const juce::String& catalogue = {})
{
    juce::ZipFile::Builder builder;
    juce::Array<juce::var> items;
    for (const auto& e : entries)
    {
        auto* object = new juce::DynamicObject();
        const auto entryName = e.filename.isNotEmpty() ? e.filename : e.id + ".wav";
        object->setProperty ("filename", entryName);
        object->setProperty ("id", e.id);
        object->setProperty ("name", e.name);
        object->setProperty ("scientific", e.scientific);
        object->setProperty ("attribution", "by " + e.id);
        object->setProperty ("license", "CC0-1.0");
        object->setProperty ("source", "test");
        object->setProperty ("modifications", "none");
        items.add (juce::var (object));
        if (e.writeWav)
        {
            auto bytes = wavBytes (e.samples, e.sampleRate, e.channels, e.bitsPerSample);
            builder.addEntry (new juce::MemoryInputStream (bytes, true), 0, entryName, juce::Time::getCurrentTime());
        }
    }
    const auto text = catalogue.isNotEmpty() ? catalogue : juce::JSON::toString (juce::var (items));
    builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 0, "catalog.json",
                      juce::Time::getCurrentTime());
    file.deleteFile();
    juce::FileOutputStream out (file);
    builder.writeToStream (out, nullptr);
}

// A loaded bank made from the given entries, written to a temporary file that is removed again.
inline std::shared_ptr<const BirdBank> make (const std::vector<Entry>& entries)
{
    juce::TemporaryFile temp (".bank");
    write (temp.getFile(), entries);
    return BirdBank::load (temp.getFile());
}
} // namespace testbanks
