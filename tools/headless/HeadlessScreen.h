#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Menus work out their place against the screen even when they open inside a component; a program
// that draws with no display has no screen, so it gets one of the usual size.
namespace headless
{
inline void ensureAScreen()
{
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    if (! displays.displays.isEmpty())
        return;
    juce::Displays::Display screen;
    screen.totalArea = screen.userArea = { 0, 0, 1920, 1080 };
    screen.isMain = true;
    screen.scale = 1.0;
    screen.dpi = 96.0;
    displays.displays.add (screen);
}
} // namespace headless
