#include "presets/Vst3PresetFile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

namespace Vst3PresetFile
{
namespace
{
using namespace Steinberg;

// The framework's VST3 client declares the instrument's component with these four words.
FUID componentClass()
{
    return FUID (0xABCDEF01, 0x9182FAEB, JucePlugin_ManufacturerCode, JucePlugin_PluginCode);
}
} // namespace

juce::String classId()
{
    char text[33] {};
    componentClass().toString (text);
    return text;
}

juce::MemoryBlock write (const juce::MemoryBlock& state)
{
    auto copy = state;
    auto component = owned (new MemoryStream (copy.getData(), (TSize) copy.getSize()));
    auto written = owned (new MemoryStream());
    if (! Vst::PresetFile::savePreset (written, componentClass(), component))
        return {};
    return { written->getData(), (size_t) written->getSize() };
}

std::optional<juce::MemoryBlock> read (const juce::MemoryBlock& file)
{
    auto copy = file;
    auto stream = owned (new MemoryStream (copy.getData(), (TSize) copy.getSize()));
    Vst::PresetFile preset (stream);
    if (! preset.readChunkList() || preset.getClassID() != componentClass())
        return std::nullopt;
    const auto* entry = preset.getEntry (Vst::kComponentState);
    if (entry == nullptr || entry->offset < 0 || entry->size < 0 || entry->offset > (TSize) copy.getSize()
        || entry->size > (TSize) copy.getSize() - entry->offset)
        return std::nullopt;
    return juce::MemoryBlock (juce::addBytesToPointer (copy.getData(), entry->offset), (size_t) entry->size);
}
} // namespace Vst3PresetFile
