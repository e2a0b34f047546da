#include "PresetFiles.h"

#include "PluginHost.h"
#include "presets/PresetState.h"
#include "presets/Vst3PresetFile.h"

#include <stdexcept>

namespace presetfiles
{
namespace
{
// Everything this tool writes into the manifest comes after this line, so that a later run
// replaces it rather than listing the presets twice.
constexpr const char* manifestMark = "# Factory presets, written by zorvel-presets from the preset table.";
constexpr const char* presetFolder = "presets";

[[noreturn]] void fail (const juce::String& why)
{
    throw std::runtime_error (why.toStdString());
}

// A Turtle string literal: the table's names are checked to hold no quote, backslash or line break,
// and escaping here keeps any name a string.
juce::String turtleString (const juce::String& text)
{
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"").replace ("\n", "\\n") + "\"";
}

juce::String prefixes()
{
    return "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
           "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
           "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
           "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n";
}

void writeText (const juce::File& file, const juce::String& text)
{
    if (! file.replaceWithText (text, false, false, "\n"))
        fail (file.getFullPathName() + ": cannot be written");
}
} // namespace

juce::String lv2Uri (const FactoryPresets::Preset& preset)
{
    return juce::String (BIRDS_LV2_URI) + ":preset-" + preset.key;
}

// The controls' port values, so that a host shows the preset's values at once (the species port is
// left out: a factory preset keeps the bird).
juce::String lv2PortValues (const FactoryPresets::Preset& preset)
{
    using Table = birdsEngine::ParameterTable;
    const auto values = preset.values();
    juce::StringArray ports;
    for (size_t row = 0; row < values.size(); ++row)
        ports.add (juce::String ("[\n\t\tlv2:symbol \"") + Table::definitions[row].id + "\" ;\n\t\tpset:value "
                   + juce::String ((double) values[row], 6) + "\n\t]");
    return "\tlv2:port " + ports.joinIntoString (" , ") + " ;\n";
}

// The framework's LV2 client restores its whole state from one string property: the saved state in
// base64, as its own state saving writes it.
juce::String lv2Description (const FactoryPresets::Preset& preset)
{
    return prefixes() + "\n<" + lv2Uri (preset) + ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" BIRDS_LV2_URI "> ;\n"
           + lv2PortValues (preset) + "\trdfs:label " + turtleString (juce::String::fromUTF8 (preset.name))
           + " ;\n\tstate:state [\n\t\t<" BIRDS_LV2_URI ":StateString> "
           + turtleString (PresetState::factoryState (preset).toBase64Encoding()) + "\n\t] .\n";
}

void writeLv2Presets (const juce::File& bundle)
{
    const auto manifest = bundle.getChildFile ("manifest.ttl");
    if (! manifest.existsAsFile())
        fail (bundle.getFullPathName() + ": no manifest.ttl, not an LV2 bundle");
    const auto folder = bundle.getChildFile (presetFolder);
    if (! folder.createDirectory())
        fail (folder.getFullPathName() + ": cannot be made");

    auto text = manifest.loadFileAsString();
    if (const int mark = text.indexOf (manifestMark); mark >= 0)
        text = text.substring (0, mark);
    if (! text.containsIgnoreCase ("@prefix pset:"))
        text = prefixes() + text;
    text = text.trimEnd() + "\n\n" + manifestMark + "\n";
    for (const auto& preset : FactoryPresets::all())
    {
        const auto file = juce::String (presetFolder) + "/" + preset.key + ".ttl";
        writeText (bundle.getChildFile (file), lv2Description (preset));
        text += "\n<" + lv2Uri (preset) + ">\n\ta pset:Preset ;\n\tlv2:appliesTo <" BIRDS_LV2_URI "> ;\n"
                + "\trdfs:label " + turtleString (juce::String::fromUTF8 (preset.name)) + " ;\n\trdfs:seeAlso <" + file
                + "> .\n";
    }
    writeText (manifest, text);
}

juce::String vst3FileName (const FactoryPresets::Preset& preset)
{
    return juce::String::fromUTF8 (preset.name) + ".vstpreset";
}

void writeVst3Presets (const juce::File& bundle, const juce::File& folder)
{
    // The files name the instrument's class as the framework's VST3 client declares it; the bundle,
    // loaded as a host loads it, must agree, as its hosting's own preset support writes it.
    render::PluginHost host (render::PluginFormat::vst3, bundle, 48000.0, 512);
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { preset = client.getPreset(); }
        juce::MemoryBlock preset;
    } visitor;
    host.plugin().getExtensions (visitor);
    const auto hostedClass = visitor.preset.getSize() >= 40 ? juce::String::createStringFromData (
                                 juce::addBytesToPointer (visitor.preset.getData(), 8), 32)
                                                            : juce::String();
    if (hostedClass != Vst3PresetFile::classId())
        fail (bundle.getFullPathName() + ": the hosted instrument's class is " + hostedClass + ", not "
              + Vst3PresetFile::classId());

    if (! folder.createDirectory())
        fail (folder.getFullPathName() + ": cannot be made");
    for (const auto& preset : FactoryPresets::all())
    {
        const auto written = Vst3PresetFile::write (PresetState::factoryState (preset));
        if (written.isEmpty())
            fail (juce::String ("the VST3 SDK could not write the preset ") + preset.key);
        const auto file = folder.getChildFile (vst3FileName (preset));
        if (! file.replaceWithData (written.getData(), written.getSize()))
            fail (file.getFullPathName() + ": cannot be written");
    }
}
} // namespace presetfiles
