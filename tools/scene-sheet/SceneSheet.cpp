// Renders every species in its habitat, at rest and in mid-flight, to PNG contact sheets, so the
// birds can be looked at without opening the plug-in.
//
//   scene-sheet <output folder> [cell width] [cell height] [columns] [birds per sheet]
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

int positiveArgument (int argc, char** argv, int index, int fallback)
{
    if (argc <= index)
        return fallback;
    const int value = juce::String (argv[index]).getIntValue();
    return value > 0 ? value : fallback;
}

} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: scene-sheet <output folder> [cell width] [cell height] [columns] [birds per sheet]\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI gui;
    juce::File const folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }
    const int cellW = positiveArgument (argc, argv, 2, 360);
    const int cellH = positiveArgument (argc, argv, 3, 240);
    const int columns = positiveArgument (argc, argv, 4, 4);
    const int perSheet = positiveArgument (argc, argv, 5, 16);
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
                std::cerr << "cannot write " << name << "\n";
                return 1;
            }
            std::cout << folder.getChildFile (name).getFullPathName() << "\n";
        }
    }
    return 0;
}
