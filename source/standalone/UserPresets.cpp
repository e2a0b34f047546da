#include "standalone/UserPresets.h"

#include "presets/PresetState.h"
#include "presets/Vst3PresetFile.h"
#include "state/BirdsPresetKind.h"

namespace UserPresets
{
namespace
{
constexpr const char* extension = ".vstpreset";
constexpr const char* languageAttribute = "uiLanguage";
} // namespace

juce::File folder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".vst3/presets")
        .getChildFile (JucePlugin_Manufacturer)
        .getChildFile (JucePlugin_Name);
}

juce::Array<juce::File> list()
{
    juce::StringArray factory;
    for (const auto& preset : FactoryPresets::all())
        factory.add (juce::String::fromUTF8 (preset.name) + extension);
    juce::Array<juce::File> own;
    for (const auto& file : folder().findChildFiles (juce::File::findFiles, false, juce::String ("*") + extension))
        if (! factory.contains (file.getFileName()))
            own.add (file);
    std::sort (own.begin(), own.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); });
    return own;
}

juce::File fileFor (const juce::String& name)
{
    return folder().getChildFile (juce::File::createLegalFileName (name.trim())).withFileExtension (extension);
}

juce::MemoryBlock state (BirdsProcessor& processor)
{
    juce::MemoryBlock whole;
    processor.getStateInformation (whole);
    auto xml = juce::AudioProcessor::getXmlFromBinary (whole.getData(), (int) whole.getSize());
    if (xml == nullptr)
        return {};
    xml->removeAttribute (languageAttribute);
    xml->setAttribute (BirdsPresetKind::attribute, BirdsPresetKind::user);
    juce::MemoryBlock preset;
    juce::AudioProcessor::copyXmlToBinary (*xml, preset);
    return preset;
}

bool save (BirdsProcessor& processor, const juce::File& file)
{
    const auto written = Vst3PresetFile::write (state (processor));
    return ! written.isEmpty() && file.getParentDirectory().createDirectory()
           && file.replaceWithData (written.getData(), written.getSize());
}

bool open (BirdsProcessor& processor, const juce::File& file)
{
    juce::MemoryBlock data;
    // A preset is a few kilobytes; anything far larger is not one.
    constexpr juce::int64 sizeLimit = 1 << 20;
    if (file.getSize() > sizeLimit || ! file.loadFileAsData (data))
        return false;
    const auto preset = Vst3PresetFile::read (data);
    if (! preset)
        return false;
    processor.setStateInformation (preset->getData(), (int) preset->getSize());
    return true;
}

void apply (BirdsProcessor& processor, const FactoryPresets::Preset& preset)
{
    const auto state = PresetState::factoryState (preset);
    processor.setStateInformation (state.getData(), (int) state.getSize());
}
} // namespace UserPresets
