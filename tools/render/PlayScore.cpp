#include "PlayScore.h"

#include <cmath>

namespace render
{
void settle (juce::AudioPluginInstance& plugin, double rate, int block)
{
    // Rendering to a file runs ahead of any clock: the plug-in is told so, as a host's bounce tells
    // it, and waits for a recording it is still loading instead of leaving the note silent.
    plugin.setNonRealtime (true);
    plugin.setRateAndBufferSizeDetails (rate, block);
    plugin.prepareToPlay (rate, block);
    juce::AudioBuffer<float> silence (std::max (plugin.getTotalNumOutputChannels(), plugin.getTotalNumInputChannels()),
                                      block);
    silence.clear();
    juce::MidiBuffer none;
    plugin.processBlock (silence, none);
    plugin.releaseResources();
}

juce::int64 playScore (juce::AudioPluginInstance& plugin, const Score& score, double rate, int block, double tail,
                       const std::function<void (const juce::AudioBuffer<float>&, juce::int64)>& take)
{
    settle (plugin, rate, block);
    plugin.setRateAndBufferSizeDetails (rate, block);
    plugin.prepareToPlay (rate, block);

    const auto total = (juce::int64) std::ceil ((score.end + tail) * rate);
    const int channels = std::max (1, plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (std::max (channels, plugin.getTotalNumInputChannels()), block);
    juce::MidiBuffer midi;
    int next = 0;
    for (juce::int64 position = 0; position < total; position += block)
    {
        const int frames = (int) std::min<juce::int64> (block, total - position);
        midi.clear();
        while (next < score.events.getNumEvents())
        {
            const auto& m = score.events.getEventPointer (next)->message;
            const auto at = (juce::int64) std::llround (m.getTimeStamp() * rate);
            if (at >= position + frames)
                break;
            midi.addEvent (m, (int) std::max<juce::int64> (0, at - position));
            ++next;
        }
        buffer.setSize (buffer.getNumChannels(), frames, false, false, true);
        buffer.clear();
        plugin.processBlock (buffer, midi);
        take (buffer, position);
    }
    plugin.releaseResources();
    return total;
}
} // namespace render
