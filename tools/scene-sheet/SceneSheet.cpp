// Renders every species in its habitat, at rest and in mid-flight, to PNG contact sheets, so the
// birds can be looked at without opening the plug-in.
#include "CommandLine.h"
#include "scene/BirdScene.h"
#include "scene/Profiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{

// Drives the motion with fixed steps instead of the wall clock.
struct StagedScene : BirdScene
{
    using BirdScene::advanceMotion;
};

const char* const tool = "scene-sheet";
const char* const usage = R"(usage: scene-sheet <output folder> [cell width] [cell height] [columns] [birds per sheet]

Renders every species in its habitat, at rest and in mid-flight, to PNG contact sheets (rest-1.png,
flight-1.png, ...) in the output folder, which is made if it does not exist. A cell is 360 x 240
pixels unless given, with 4 columns and 16 birds per sheet; cells of 920 x 650 show the bird at the
largest size the plug-in renders it.
)";

constexpr float tick = 1.0f / 30.0f;
constexpr int flightTicks = 26; // long enough for the activity to settle near 1

juce::Image renderCell (const birds3d::Profile& profile, bool flying, int width, int height)
{
    StagedScene scene;
    scene.setSize (width, height);
    scene.setSpecies (profile.scientific, profile.english);
    if (flying)
        for (int i = 0; i < flightTicks; ++i)
            scene.advanceMotion (tick, 1.0f, 0);
    juce::Image image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    scene.paint (g);
    return image;
}

bool writeSheet (const juce::Image& sheet, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (sheet, out);
}

struct Layout
{
    juce::File folder;
    int cellW = 360;
    int cellH = 240;
    int columns = 4;
    int perSheet = 16;
};

// The layout the arguments ask for, or the reason they cannot be used.
juce::String parse (const juce::StringArray& arguments, Layout& layout)
{
    juce::StringArray positional;
    for (const auto& argument : arguments)
    {
        if (commandline::isOption (argument))
            return "unknown option " + argument;
        positional.add (argument);
    }
    if (positional.isEmpty())
        return "no output folder";
    if (positional.size() > 5)
        return "unexpected argument \"" + positional[5] + "\"";
    layout.folder = juce::File::getCurrentWorkingDirectory().getChildFile (positional[0]);
    struct Number
    {
        const char* name;
        int* value;
        int largest;
    };
    const Number numbers[] = { { "cell width", &layout.cellW, 4000 },
                               { "cell height", &layout.cellH, 4000 },
                               { "columns", &layout.columns, 65 },
                               { "birds per sheet", &layout.perSheet, 65 } };
    for (int i = 1; i < positional.size(); ++i)
    {
        const auto& text = positional[i];
        const auto& number = numbers[i - 1];
        const int value = text.length() <= 5 && text.containsOnly ("0123456789") ? text.getIntValue() : 0;
        if (value < 1 || value > number.largest)
            return juce::String (number.name) + " must be a whole number from 1 to " + juce::String (number.largest)
                   + ", not \"" + text + "\"";
        *number.value = value;
    }
    return {};
}

} // namespace

int main (int argc, char** argv)
{
    const auto arguments = commandline::argumentsOf (argc, argv);
    if (commandline::asksForHelp (arguments))
        return commandline::showHelp (usage);
    Layout layout;
    if (const auto problem = parse (arguments, layout); problem.isNotEmpty())
        return commandline::refuse (tool, problem);

    juce::ScopedJuceInitialiser_GUI gui;
    const auto& folder = layout.folder;
    if (! folder.createDirectory())
    {
        std::cerr << tool << ": cannot create " << folder.getFullPathName() << "\n";
        return commandline::exitFailure;
    }
    const int cellW = layout.cellW;
    const int cellH = layout.cellH;
    const int columns = layout.columns;
    const int perSheet = layout.perSheet;
    const int count = static_cast<int> (birds3d::profiles.size());
    constexpr int labelHeight = 18;

    for (bool flying : { false, true })
    {
        for (int first = 0; first < count; first += perSheet)
        {
            const int n = std::min (perSheet, count - first);
            const int rows = (n + columns - 1) / columns;
            juce::Image sheet (juce::Image::RGB, columns * cellW, rows * (cellH + labelHeight), true,
                               juce::SoftwareImageType());
            juce::Graphics g (sheet);
            g.fillAll (juce::Colour (0xff20262a));
            for (int i = 0; i < n; ++i)
            {
                const auto& profile = birds3d::profiles[static_cast<std::size_t> (first + i)];
                const int x = (i % columns) * cellW;
                const int y = (i / columns) * (cellH + labelHeight);
                g.drawImageAt (renderCell (profile, flying, cellW, cellH), x, y + labelHeight);
                g.setColour (juce::Colours::white);
                g.setFont (13.0f);
                g.drawText (juce::String (first + i) + " " + profile.english + " (" + juce::String (profile.plan) + ")",
                            x + 4, y, cellW - 8, labelHeight, juce::Justification::centredLeft);
            }
            const auto name = juce::String (flying ? "flight-" : "rest-") + juce::String (first / perSheet + 1)
                              + ".png";
            if (! writeSheet (sheet, folder.getChildFile (name)))
            {
                std::cerr << tool << ": cannot write " << name << "\n";
                return commandline::exitFailure;
            }
            std::cout << folder.getChildFile (name).getFullPathName() << "\n";
        }
    }
    return 0;
}
