#include "PluginHost.h"

#include "bank/BirdBank.h"
#include "engine/ParameterTable.h"

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace render
{
namespace
{
using Parameters = birdsEngine::ParameterTable;

[[noreturn]] void fail (const juce::String& why)
{
    throw std::runtime_error (why.toStdString());
}

// The identifier a host's parameter has for the plug-in's own identifier `id`. A VST3 host sees the
// hash of it, with the sign bit cleared (the plug-in client's default); the framework's LV2 hosting
// names it by its control port's symbol, which is the identifier.
juce::String hostedId (PluginFormat format, const juce::String& id)
{
    if (format == PluginFormat::lv2)
        return "sym:" + id;
    return juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
}

juce::String knownParameters()
{
    juce::StringArray ids { Parameters::speciesId };
    for (const auto& d : Parameters::definitions)
        ids.add (d.id);
    return ids.joinIntoString (", ");
}

const char* formatName (PluginFormat format)
{
    return format == PluginFormat::lv2 ? "LV2" : "VST3";
}

// The framework's LV2 hosting reads every bundle under ~/.lv2 as it starts, and of two bundles of one
// plug-in at the same version the first read wins, so an installed copy would stand in for the bundle
// asked for. It starts with a home folder that holds no bundle; the bundle's own folder is read next.
std::unique_ptr<juce::AudioPluginFormat> startLv2Hosting()
{
    const juce::TemporaryFile emptyHome;
    emptyHome.getFile().createDirectory();
    const char* home = std::getenv ("HOME");
    const std::optional<std::string> saved = home != nullptr ? std::optional<std::string> (home) : std::nullopt;
    setenv ("HOME", emptyHome.getFile().getFullPathName().toRawUTF8(), 1);
    auto format = std::make_unique<juce::LV2PluginFormat>();
    if (saved)
        setenv ("HOME", saved->c_str(), 1);
    else
        unsetenv ("HOME");
    emptyHome.getFile().deleteRecursively();
    return format;
}

// What the format's host finds in the bundle.
juce::OwnedArray<juce::PluginDescription> describe (juce::AudioPluginFormat& format, PluginFormat kind,
                                                    const juce::File& bundle)
{
    juce::OwnedArray<juce::PluginDescription> found;
    if (kind == PluginFormat::vst3)
    {
        format.findAllTypesForFile (found, bundle.getFullPathName());
        return found;
    }
    format.searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
    format.findAllTypesForFile (found, BIRDS_LV2_URI);
    return found;
}
} // namespace

juce::String bundleName (PluginFormat format)
{
    return juce::String ("Zorvel Birds.") + (format == PluginFormat::lv2 ? "lv2" : "vst3");
}

juce::File installedBundle (PluginFormat format)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (format == PluginFormat::lv2 ? ".lv2" : ".vst3")
        .getChildFile (bundleName (format));
}

PluginHost::PluginHost (PluginFormat formatToUse, const juce::File& bundleToLoad, double sampleRate, int blockSize)
    : format (formatToUse), bundle (bundleToLoad), rate (sampleRate), blockSize (blockSize)
{
    if (! bundle.exists())
        fail (bundle.getFullPathName() + ": no such plug-in bundle");
    if (format == PluginFormat::lv2)
        formats.addFormat (startLv2Hosting().release());
    else
        formats.addFormat (new juce::VST3PluginFormat());

    const auto found = describe (*formats.getFormat (0), format, bundle);
    const juce::PluginDescription* instrument = nullptr;
    for (const auto* d : found)
        if (d->isInstrument)
            instrument = d;
    if (instrument == nullptr)
        fail (bundle.getFullPathName() + ": no " + formatName (format)
              + " instrument could be loaded from this bundle");
    chosen = *instrument;
    instance = another (sampleRate, blockSize);
}

// The framework's LV2 hosting hands a parameter's new value to the plug-in's control port in its next
// block, and its prepareToPlay makes a new instance from a state that reads the ports: a value set and
// not yet played would be lost. An LV2 value is therefore set while prepared and played into the port.
void PluginHost::set (juce::AudioProcessorParameter& parameter, float normalised)
{
    if (format != PluginFormat::lv2)
    {
        parameter.setValueNotifyingHost (normalised);
        return;
    }
    instance->prepareToPlay (rate, blockSize);
    parameter.setValueNotifyingHost (normalised);
    juce::AudioBuffer<float> silence (std::max (1, instance->getTotalNumOutputChannels()), blockSize);
    silence.clear();
    juce::MidiBuffer none;
    instance->processBlock (silence, none);
    instance->releaseResources();
}

PluginHost::~PluginHost() = default;

std::unique_ptr<juce::AudioPluginInstance> PluginHost::another (double sampleRate, int blockSize)
{
    juce::String error;
    auto made = formats.createPluginInstance (chosen, sampleRate, blockSize, error);
    if (made == nullptr)
        fail (bundle.getFullPathName() + ": the plug-in failed to start: " + error);
    return made;
}

juce::File PluginHost::library() const
{
    const auto name = bundle.getFileNameWithoutExtension();
    if (format == PluginFormat::lv2)
        return bundle.getChildFile ("lib" + name + ".so");
    return bundle.getChildFile ("Contents/x86_64-linux").getChildFile (name + ".so");
}

juce::File PluginHost::bankFile() const
{
    return BirdBank::locate (library());
}

juce::AudioProcessorParameter* PluginHost::findParameter (juce::AudioPluginInstance& plugin, PluginFormat format,
                                                          const juce::String& id)
{
    const auto hosted = hostedId (format, id);
    for (auto* p : plugin.getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (p); withId != nullptr)
            if (withId->getParameterID() == hosted)
                return p;
    return nullptr;
}

void PluginHost::selectSpecies (const juce::String& id)
{
    const auto file = bankFile();
    if (file == juce::File())
        fail (bundle.getFullPathName() + ": the bundle has no bank ("
              + (format == PluginFormat::lv2 ? "" : "Contents/Resources/") + BirdBank::fileName
              + "), so there is no species to choose");
    // The catalogue is all it takes to turn an identifier into a position: no audio is decoded.
    const auto bank = BirdBank::open (file);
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
    auto* parameter = findParameter (*instance, format, Parameters::speciesId);
    if (parameter == nullptr)
        fail ("the plug-in has no \"species\" parameter");
    const float normalised = bank->size() > 1 ? (float) index / (float) (bank->size() - 1) : 0.0f;
    set (*parameter, normalised);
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
    auto* parameter = findParameter (*instance, format, id);
    if (parameter == nullptr)
        fail ("the plug-in has no \"" + id + "\" parameter");
    set (*parameter, (value - definition->minimum) / (definition->maximum - definition->minimum));
}
} // namespace render
