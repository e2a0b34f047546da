/*
 * Builds two saved states of one hosted plug-in that differ only in an added controller
 * assignment, and compares what they play. The plain state is saved from a first instance, its XML
 * is taken out, given the assignment and packed back into the same blob. Each state is then loaded
 * into new instances that play the same short score with controller 21 at either end of its range.
 * A last instance loads the edited state and saves it again without playing.
 */
#include "PlayScore.h"
#include "PluginHost.h"
#include "state/HostBlob.h"

#include <gtest/gtest.h>

// A learned MIDI controller in the built VST3 bundle, through the framework's hosting: restored from
// a project, it moves the parameter that plays, and the host's next save keeps it.

namespace
{
using render::PluginFormat;
using render::PluginHost;

constexpr double rate = 48000.0;
constexpr int block = 512;

// Plays controller 21 at `value`, then a short note, and returns the left channel.
std::vector<float> playWithController (juce::AudioPluginInstance& plugin, int value)
{
    render::Score score;
    // The controller comes 10 ms ahead of the note, so its value is already in place when the note
    // starts.
    score.events.addEvent (juce::MidiMessage::controllerEvent (1, 21, value).withTimeStamp (0.0));
    score.events.addEvent (juce::MidiMessage::noteOn (1, 60, 0.9f).withTimeStamp (0.01));
    score.events.addEvent (juce::MidiMessage::noteOff (1, 60).withTimeStamp (0.1));
    score.events.updateMatchedPairs();
    score.end = 0.1;
    std::vector<float> left;
    render::playScore (plugin, score, rate, block, 0.6, [&] (const juce::AudioBuffer<float>& buffer, juce::int64) {
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + buffer.getNumSamples());
    });
    return left;
}

// The instrument's XML inside a hosted plug-in's saved blob.
std::unique_ptr<juce::XmlElement> instrumentXml (const juce::MemoryBlock& blob)
{
    // The result is null when the stream does not hold JUCE's binary XML, so callers check it
    // before use.
    const auto stream = hostblob::componentStream (blob);
    return juce::AudioProcessor::getXmlFromBinary (stream.getData(), (int) stream.getSize());
}
} // namespace

TEST (HostedLearning, aLearnedControllerRestoredFromAProjectMovesItsParameterAndIsSavedAgain)
{
    juce::ScopedJuceInitialiser_GUI gui;
    PluginHost vst3 { PluginFormat::vst3, juce::File (BIRDS_VST3_BUNDLE), rate, block };
    vst3.setParameter ("echo", 0.7f); // so that the echo time is heard
    render::settle (vst3.plugin(), rate, block);
    juce::MemoryBlock plain;
    vst3.plugin().getStateInformation (plain);

    auto xml = instrumentXml (plain);
    ASSERT_NE (xml, nullptr);
    // Each new element belongs to its parent, so this pointer is valid only while xml lives.
    auto* controller = xml->createNewChildElement ("CONTROLLERS")->createNewChildElement ("CC");
    controller->setAttribute ("number", 21);
    controller->setAttribute ("id", "time");
    juce::MemoryBlock stream;
    juce::AudioProcessor::copyXmlToBinary (*xml, stream);
    const auto learned = hostblob::withComponentStream (plain, stream);

    // A new instance for every run keeps the echo tail and controller value of one run out of the
    // next, which the sample-for-sample comparisons below depend on.
    auto played = [&] (const juce::MemoryBlock& state, int value) {
        auto instance = vst3.another (rate, block);
        instance->setStateInformation (state.getData(), (int) state.getSize());
        return playWithController (*instance, value);
    };
    const auto low = played (learned, 0), high = played (learned, 127);
    // Two silent renders would also compare equal, so the plain-state check means something only
    // if the note is heard.
    float peak = 0.0f;
    for (const float v : low)
        peak = std::max (peak, std::abs (v));
    ASSERT_GT (peak, 0.01f) << "the note sounds";
    EXPECT_NE (low, high) << "CC 21 moves the echo time that plays";
    EXPECT_EQ (played (plain, 0), played (plain, 127)) << "unlearned, CC 21 moves nothing";

    auto instance = vst3.another (rate, block);
    instance->setStateInformation (learned.getData(), (int) learned.getSize());
    juce::MemoryBlock again;
    instance->getStateInformation (again);
    const auto saved = instrumentXml (again);
    ASSERT_NE (saved, nullptr);
    const auto* controllers = saved->getChildByName ("CONTROLLERS");
    ASSERT_NE (controllers, nullptr) << "the host's next save keeps the assignment";
    const auto* cc = controllers->getChildByName ("CC");
    ASSERT_NE (cc, nullptr);
    EXPECT_EQ (cc->getIntAttribute ("number"), 21);
    EXPECT_EQ (cc->getStringAttribute ("id"), "time");
}
