#include "PluginHost.h"

#include "bank/BirdBank.h"
#include "engine/ParameterTable.h"

#include <stdexcept>

namespace render
{
namespace
{
using Parameters = birdsEngine::ParameterTable;

[[noreturn]] void fail (const juce::String& why)
{
    throw std::runtime_error (why.toStdString());
}

// The number a VST3 host sees for a parameter: the hash of the plug-in's own identifier, with the
// sign bit cleared (the plug-in client's default).
juce::String hostedId (const juce::String& id)
{
    return juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
}

juce::String knownParameters()
{
    juce::StringArray ids { Parameters::speciesId };
    for (const auto& d : Parameters::definitions)
        ids.add (d.id);
    return ids.joinIntoString (", ");
}
} // namespace

PluginHost::PluginHost (const juce::File& bundleToLoad, double sampleRate, int blockSize) : bundle (bundleToLoad)
{
    if (! bundle.exists())
        fail (bundle.getFullPathName() + ": no such plug-in bundle");
    formats.addFormat (new juce::VST3PluginFormat());

    juce::OwnedArray<juce::PluginDescription> found;
    formats.getFormat (0)->findAllTypesForFile (found, bundle.getFullPathName());
    const juce::PluginDescription* chosen = nullptr;
    for (const auto* d : found)
        if (d->isInstrument)
            chosen = d;
    if (chosen == nullptr)
        fail (bundle.getFullPathName() + ": no VST3 instrument could be loaded from this bundle");

    juce::String error;
    instance = formats.createPluginInstance (*chosen, sampleRate, blockSize, error);
    if (instance == nullptr)
        fail (bundle.getFullPathName() + ": the plug-in failed to start: " + error);
}

PluginHost::~PluginHost() = default;

juce::File PluginHost::bankFile() const
{
    const auto library = bundle.getChildFile ("Contents/x86_64-linux")
                             .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    return BirdBank::locate (library);
}

juce::AudioProcessorParameter* PluginHost::findParameter (const juce::String& id) const
{
    const auto hosted = hostedId (id);
    for (auto* p : instance->getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (p); withId != nullptr)
            if (withId->getParameterID() == hosted || withId->getParameterID() == id)
                return p;
    return nullptr;
}

void PluginHost::selectSpecies (const juce::String& id)
{
    const auto file = bankFile();
    if (file == juce::File())
        fail (bundle.getFullPathName() + ": the bundle has no bank (Contents/Resources/" + BirdBank::fileName
              + "), so there is no species to choose");
    const auto bank = BirdBank::load (file);
    if (bank->size() == 0)
        fail (file.getFullPathName() + ": the bank loads empty; run zorvel-bank check on it");
    const int index = bank->find (id);
    if (index < 0)
    {
        juce::StringArray some;
        for (int i = 0; i < std::min (bank->size(), 6); ++i)
            some.add (bank->at (i)->id);
        fail ("unknown species \"" + id + "\" (the bank has " + juce::String (bank->size()) + ", e.g. "
              + some.joinIntoString (", ") + "; zorvel-bank list shows all)");
    }
    auto* parameter = findParameter (Parameters::speciesId);
    if (parameter == nullptr)
        fail ("the plug-in has no \"species\" parameter");
    const float normalised = bank->size() > 1 ? (float) index / (float) (bank->size() - 1) : 0.0f;
    parameter->setValueNotifyingHost (normalised);
}

void PluginHost::setParameter (const juce::String& id, float value)
{
    const Parameters::Definition* definition = nullptr;
    for (const auto& d : Parameters::definitions)
        if (id == d.id)
            definition = &d;
    if (id == Parameters::speciesId)
        fail ("set the species with --species <id>");
    if (definition == nullptr)
        fail ("unknown parameter \"" + id + "\" (known: " + knownParameters() + ")");
    if (value < definition->minimum || value > definition->maximum)
        fail ("parameter \"" + id + "\" takes values from " + juce::String (definition->minimum) + " to "
              + juce::String (definition->maximum) + ", not " + juce::String (value));
    auto* parameter = findParameter (id);
    if (parameter == nullptr)
        fail ("the plug-in has no \"" + id + "\" parameter");
    parameter->setValueNotifyingHost ((value - definition->minimum) / (definition->maximum - definition->minimum));
}
} // namespace render
