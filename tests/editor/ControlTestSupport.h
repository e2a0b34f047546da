#pragma once

// What the control tests (and the control-sheets tool) share: painting a component into an image,
// finding the pixels of one colour, counting the repaints a component asks for, and a stand-in
// screen for opening menus headless.

#include "text/InkBounds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace controltests
{
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()),
                       true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

// True for a pixel within `tolerance` of `colour` in each channel, at full opacity.
inline bool near (juce::Colour pixel, juce::Colour colour, int tolerance = 10)
{
    return pixel.getAlpha() > 250 && std::abs (pixel.getRed() - colour.getRed()) <= tolerance
           && std::abs (pixel.getGreen() - colour.getGreen()) <= tolerance
           && std::abs (pixel.getBlue() - colour.getBlue()) <= tolerance;
}

// The smallest box around every pixel of `area` for which `matches` holds; empty when none does.
inline juce::Rectangle<int> boundsWhere (const juce::Image& image, juce::Rectangle<int> area,
                                         const std::function<bool (juce::Colour)>& matches)
{
    juce::Image mask (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (matches (image.getPixelAt (x, y)))
                mask.setPixelAt (x, y, juce::Colours::white);
    return inkBounds (mask);
}

inline juce::Rectangle<int> boundsOfColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                                            int tolerance = 10)
{
    return boundsWhere (image, area, [&] (juce::Colour c) { return near (c, colour, tolerance); });
}

// The mean x of the pixels of `area` close to `colour`, or -1 when there are none.
inline float meanXOfColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                            int tolerance = 10)
{
    area = area.getIntersection (image.getBounds());
    double sum = 0;
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near (image.getPixelAt (x, y), colour, tolerance))
            {
                sum += x;
                ++count;
            }
    return count > 0 ? (float) (sum / count) : -1.0f;
}

// Runs of neighbouring columns of `area` that hold a pixel for which `matches` holds.
inline int columnRuns (const juce::Image& image, juce::Rectangle<int> area,
                       const std::function<bool (juce::Colour)>& matches)
{
    area = area.getIntersection (image.getBounds());
    int runs = 0;
    bool inRun = false;
    for (int x = area.getX(); x < area.getRight(); ++x)
    {
        bool any = false;
        for (int y = area.getY(); y < area.getBottom() && ! any; ++y)
            any = matches (image.getPixelAt (x, y));
        if (any && ! inRun)
            ++runs;
        inRun = any;
    }
    return runs;
}

// Menus work out their place against the screen even when they open inside a component; a
// headless run has no screen, so it gets one of the usual size.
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

// Counts the repaints a component requests: the component hands every invalidation to its cached
// image first, so a cached image that only counts sees each one (and stops it there).
struct RepaintCounter : juce::CachedComponentImage
{
    int count = 0;
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return false;
    }
    void releaseResources() override {}
};

// The component must be visible for its repaints to be requested at all.
inline RepaintCounter& watchRepaints (juce::Component& component)
{
    auto* counter = new RepaintCounter();
    component.setVisible (true);
    component.setCachedComponentImage (counter); // the component owns it
    counter->count = 0;                          // setting it asked for one
    return *counter;
}
} // namespace controltests
