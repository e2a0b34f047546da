// The bank loader on arbitrary bytes as "Zorvel Birds.bank": the ZIP, the catalogue JSON and the
// WAV entries. A bank either loads whole or stays empty; whatever loads must play: every recording
// one channel of finite samples within the limits, and a note on each comes out as sound a host can
// take.

#include "fuzz/FuzzChecks.h"

#include "bank/BirdBank.h"
#include "engine/BirdsEngine.h"

#include <cstdint>

namespace
{
juce::File bankFile()
{
    static const juce::File file = juce::File::createTempFile (".bank");
    return file;
}

void checkRecording (const BirdRecording& recording)
{
    using birdsFuzz::require;
    require (recording.audio.getNumChannels() == 1, "a recording has one channel");
    const int frames = recording.audio.getNumSamples();
    require (frames >= BirdBank::minimumFrames && frames <= BirdBank::maximumFrames, "frames within the limits");
    require (recording.sampleRate >= BirdBank::minimumSampleRate, "rate within the limits");
    const float* samples = recording.audio.getReadPointer (0);
    for (int i = 0; i < frames; ++i)
        if (! std::isfinite (samples[i]))
            birdsFuzz::broken ("a recording's sample is not a finite number", 0, i, samples[i]);
}

void play (std::shared_ptr<const BirdBank> bank)
{
    BirdsEngine engine (bank);
    auto values = birdsEngine::ParameterValues::defaults();
    engine.prepare (48000.0, values);
    juce::AudioBuffer<float> buffer (2, 256);
    for (int species = 0; species < bank->size() && species < 4; ++species)
    {
        values.species = (float) species;
        for (int block = 0; block < 8; ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 60 + species, (juce::uint8) 127), 0);
            if (block == 6)
                midi.addEvent (juce::MidiMessage::noteOff (1, 60 + species), 0);
            engine.process (buffer, midi, values);
            birdsFuzz::checkOutput (buffer, buffer.getNumSamples());
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = bankFile();
    if (! file.replaceWithData (data, size))
        return 0;
    const auto bank = BirdBank::load (file);
    for (const auto& recording : bank->recordings)
        checkRecording (recording);
    if (bank->size() > 0)
        play (bank);
    return 0;
}
