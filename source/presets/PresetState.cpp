#include "presets/PresetState.h"

#include "state/BirdsPresetKind.h"
#include "state/BirdsStateFormat.h"
#include "state/BirdsStateVersion.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace PresetState
{
juce::XmlElement factoryXml (const FactoryPresets::Preset& preset)
{
    using Table = birdsEngine::ParameterTable;
    juce::XmlElement xml (BirdsStateFormat::root);
    xml.setAttribute (BirdsStateVersion::attribute, BirdsStateVersion::current);
    xml.setAttribute (BirdsPresetKind::attribute, BirdsPresetKind::factory);
    const auto values = preset.values();
    for (size_t row = 0; row < values.size(); ++row)
    {
        auto* param = xml.createNewChildElement (BirdsStateFormat::param);
        param->setAttribute (BirdsStateFormat::id, Table::definitions[row].id);
        param->setAttribute (BirdsStateFormat::value, (double) values[row]);
    }
    return xml;
}

juce::MemoryBlock factoryState (const FactoryPresets::Preset& preset)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (factoryXml (preset), block);
    return block;
}
} // namespace PresetState
