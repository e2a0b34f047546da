#pragma once

// The blob JUCE's VST3 hosting keeps for a plug-in in a project: "VC2!" + length + XML
// "VST3PluginState", with the plug-in's component stream (what the host hands to IComponent::setState)
// in base64 under "IComponent". The damaged states in fixtures/ are such blobs.

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace hostblob
{
constexpr const char* componentTag = "IComponent";

inline juce::MemoryBlock fixture (const char* name)
{
    juce::MemoryBlock blob;
    EXPECT_TRUE (juce::File (BIRDS_STATE_FIXTURES).getChildFile (name).loadFileAsData (blob)) << name;
    return blob;
}

// A test's name after the fixture it reads, so that a failure names what is damaged:
// "dtd-self-entity.bin" gives "dtdSelfEntity".
inline std::string testNameOf (const char* fileName)
{
    std::string name;
    bool capital = false;
    for (const char* c = fileName; *c != '\0' && *c != '.'; ++c)
    {
        if (std::isalnum ((unsigned char) *c) == 0)
        {
            capital = ! name.empty();
            continue;
        }
        name += capital ? (char) std::toupper ((unsigned char) *c) : *c;
        capital = false;
    }
    return name;
}

inline juce::MemoryBlock componentStream (const juce::MemoryBlock& blob)
{
    juce::MemoryBlock stream;
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    const auto* component = xml != nullptr ? xml->getChildByName (componentTag) : nullptr;
    EXPECT_NE (component, nullptr) << "not a hosted plug-in's state";
    if (component != nullptr)
    {
        EXPECT_TRUE (stream.fromBase64Encoding (component->getAllSubText()));
    }
    return stream;
}

// The same blob with another component stream in it.
inline juce::MemoryBlock withComponentStream (const juce::MemoryBlock& blob, const juce::MemoryBlock& stream)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    juce::MemoryBlock result;
    auto* component = xml != nullptr ? xml->getChildByName (componentTag) : nullptr;
    EXPECT_NE (component, nullptr) << "not a hosted plug-in's state";
    if (component != nullptr)
    {
        component->deleteAllTextElements();
        component->addTextElement (stream.toBase64Encoding());
        juce::AudioProcessor::copyXmlToBinary (*xml, result);
    }
    return result;
}
} // namespace hostblob
