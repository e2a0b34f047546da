// zorvel-presets: writes the factory presets of the preset table as each format's files, from the
// build: LV2 preset descriptions into the LV2 bundle, .vstpreset files for the VST3 bundle.

#include "CommandLine.h"
#include "PresetFiles.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <stdexcept>

namespace
{
const char* const tool = "zorvel-presets";

const char* const help = R"(usage: zorvel-presets lv2 <bundle.lv2>
       zorvel-presets vst3 <bundle.vst3> <folder>
       zorvel-presets list

lv2   writes one preset description per factory preset into the LV2 bundle's presets/ folder
      and lists them in its manifest.ttl (replacing what an earlier run listed)
vst3  loads the VST3 bundle through JUCE's VST3 hosting and writes one .vstpreset file per
      factory preset into the folder, named as hosts list the preset
list  prints the factory presets' names, one a line, as hosts list them
)";
} // namespace

int main (int argc, char** argv)
{
    const auto arguments = commandline::argumentsOf (argc, argv);
    if (commandline::asksForHelp (arguments))
        return commandline::showHelp (help);
    for (const auto& argument : arguments)
        if (commandline::isOption (argument))
            return commandline::refuse (tool, "unknown option " + argument);
    if (arguments.size() == 1 && arguments[0] == "list")
    {
        for (const auto& preset : FactoryPresets::all())
            std::cout << preset.name << "\n";
        return 0;
    }
    const bool lv2 = arguments.size() == 2 && arguments[0] == "lv2";
    const bool vst3 = arguments.size() == 3 && arguments[0] == "vst3";
    if (! lv2 && ! vst3)
        return commandline::refuse (tool, "expected lv2 <bundle>, vst3 <bundle> <folder> or list");

    const juce::ScopedJuceInitialiser_GUI framework;
    try
    {
        const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (arguments[1]));
        if (lv2)
            presetfiles::writeLv2Presets (bundle);
        else
            presetfiles::writeVst3Presets (bundle,
                                           juce::File::getCurrentWorkingDirectory().getChildFile (arguments[2]));
    }
    catch (const std::exception& e)
    {
        std::cerr << tool << ": " << e.what() << "\n";
        return commandline::exitFailure;
    }
    return 0;
}
