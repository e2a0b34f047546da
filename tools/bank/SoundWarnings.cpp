#include "SoundWarnings.h"

#include <cmath>

namespace banktool
{
namespace
{
float peakOf (const juce::AudioBuffer<float>& audio, int channel)
{
    return audio.getMagnitude (channel, 0, audio.getNumSamples());
}

juce::String decibels (float gain)
{
    return juce::String (juce::Decibels::gainToDecibels (gain, -200.0f), 1) + " dBFS";
}
} // namespace

juce::StringArray soundWarnings (const juce::AudioBuffer<float>& mono, double sampleRate)
{
    juce::StringArray warnings;
    if (mono.getNumChannels() < 1 || mono.getNumSamples() < 1)
        return warnings;
    const float peak = peakOf (mono, 0);
    if (peak == 0.0f)
        warnings.add ("the recording is silent");
    else if (peak < juce::Decibels::decibelsToGain (nearSilenceDecibels))
        warnings.add ("the recording is near silence: its level never rises above "
                      + juce::String ((int) nearSilenceDecibels) + " dBFS (peak " + decibels (peak) + ")");
    if (peak > 1.0f)
    {
        int first = 0;
        while (first < mono.getNumSamples() && std::abs (mono.getSample (0, first)) <= 1.0f)
            ++first;
        warnings.add ("samples past full scale (peak +" + decibels (peak) + ", first at "
                      + juce::String (first / juce::jmax (1.0, sampleRate), 2) + " s)");
    }
    return warnings;
}

juce::StringArray foldWarnings (const juce::AudioBuffer<float>& source, const juce::AudioBuffer<float>& mono)
{
    juce::StringArray warnings;
    if (source.getNumChannels() < 2 || source.getNumSamples() < 1)
        return warnings;
    float loudest = 0.0f;
    for (int c = 0; c < source.getNumChannels(); ++c)
        loudest = std::max (loudest, source.getRMSLevel (c, 0, source.getNumSamples()));
    const float folded = mono.getRMSLevel (0, 0, mono.getNumSamples());
    if (loudest > 0.0f && folded < loudest * juce::Decibels::decibelsToGain (cancellationDecibels))
        warnings.add ("its " + juce::String (source.getNumChannels())
                      + " channels cancel when folded to mono: the mono level is "
                      + juce::String (juce::Decibels::gainToDecibels (folded / loudest, -200.0f), 1)
                      + " dB below the loudest channel; keep one channel of the source instead");
    return warnings;
}
} // namespace banktool
