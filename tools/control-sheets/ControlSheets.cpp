// birds-control-sheets: renders the editor's own controls in chosen interface languages to one PNG
// sheet per language, so that a person can look at them without a host: the product title, the
// thirteen faders at the window's size and narrower, the XY pad idle and playing, and an open
// species menu over its selector.
//
//   birds-control-sheets [--out DIR] [--scale FACTOR] [route ...]
//
// Without routes: en es de ar he hi ja th. Each language is drawn in its own writing direction.
#include "CommandLine.h"
#include "HeadlessScreen.h"
#include "editor/BirdsEditor.h"
#include "editor/EditorProbe.h"
#include "language/BirdNames.h"
#include "language/BirdsLanguages.h"
#include "processor/BirdsProcessor.h"
#include "scene/Profiles.h"

#include <iostream>

namespace
{
const char* const usage = "usage: birds-control-sheets [--out DIR] [--scale FACTOR] [route ...]\n"
                          "Renders the editor's faders, XY pad, species menu and title per interface language\n"
                          "to <route>.png in DIR (default ./control-sheets). FACTOR is 1 to 4 (default 2).\n"
                          "Without routes: en es de ar he hi ja th.\n";

constexpr int margin = 16;
constexpr int gap = 12;
constexpr float headingHeight = 14.0f;
constexpr int headingRow = 22;
constexpr int speciesShown = 14;

// Fader sizes: the window's default (65 × 133), a medium one and the smallest window's.
struct FaderSize
{
    int width, height;
};
constexpr FaderSize faderSizes[] = { { 65, 133 }, { 52, 124 }, { 43, 113 } };

constexpr int padWidth = 226, padHeight = 190;
constexpr int menuAreaWidth = 260, menuAreaHeight = 29 + 25 * speciesShown + 16;

// Everything drawn for one language, in the window's order of construction.
struct Sheet
{
    const int index;
    const BirdLanguage& language;
    BirdsProcessor& processor;
    BirdsEditor::Look look;

    Sheet (int languageIndex, BirdsProcessor& owner)
        : index (languageIndex), language (BirdsLanguages::get().at (languageIndex)), processor (owner)
    {
        look.rightToLeft = language.rightToLeft;
        look.language = language.route;
    }

    juce::String text (const char* key) const { return BirdsLanguages::get().text (index, key); }

    void heading (juce::Graphics& g, const juce::String& words, int x, int y, int width) const
    {
        g.setColour (palette::muted);
        birdsText::drawText (g, words, birdsText::sans (headingHeight, true).withLanguage (language.route),
                             { (float) x, (float) y, (float) width, (float) headingRow },
                             look.rightToLeft ? juce::Justification::centredRight : juce::Justification::centredLeft);
    }

    static void place (juce::Graphics& g, juce::Component& c, int x, int y)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (x, y);
        g.reduceClipRegion (c.getLocalBounds()); // as inside the window
        c.paintEntireComponent (g, false);
    }

    // One row of the thirteen faders, Voice first in the reading direction, as the window lays them out.
    int faderRow (juce::Graphics& g, int x, int y, FaderSize size)
    {
        std::array<BirdFader, BirdsEditor::faderCount> faders;
        std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, BirdsEditor::faderCount>
            attachments;
        auto rowWidth = BirdsEditor::faderCount * (size.width + 2);
        for (int i = 0; i < BirdsEditor::faderCount; ++i)
        {
            auto& fader = faders[(size_t) i];
            auto& control = BirdsEditor::controls[(size_t) i];
            fader.setLookAndFeel (&look);
            fader.configure (control.id, palette::sectionColours[(size_t) control.definition->section]);
            attachments[(size_t) i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
                processor.getValueTreeState(), control.id, fader);
            fader.textFromValueFunction = [&control] (double v) {
                return BirdsEditor::formatValue (v, control.isTime());
            };
            fader.setSize (size.width, size.height);
            fader.setValue (fader.proportionOfLengthToValue ((i + 1) / (BirdsEditor::faderCount + 1.0)),
                            juce::sendNotificationSync);
            fader.settle();
            fader.setCopy (text (control.definition->captionKey), text ("faderHelp"), language.rightToLeft,
                           BirdsEditorProbe::shortCaption (language.route, (size_t) i));
            for (auto& line : fader.getCaptionLayout().lines)
                if (line.line->missingGlyphs > 0)
                    std::cerr << "missing glyphs: " << language.route << " " << control.id << "\n";

            auto column = i * (size.width + 2);
            auto fx = look.rightToLeft ? x + rowWidth - column - size.width - 2 : x + column;
            place (g, fader, fx, y);
        }

        // The last fader again with its wing raised, as while it is dragged.
        auto& last = faders.back();
        {
            juce::Slider::ScopedDragNotification drag (last);
            last.advance (juce::MathConstants<double>::halfPi / 0.031);
            place (g, last, look.rightToLeft ? x - size.width - 2 - gap : x + rowWidth + gap, y);
        }

        for (auto& fader : faders)
            fader.setLookAndFeel (nullptr);
        return size.height;
    }

    void pads (juce::Graphics& g, int x, int y)
    {
        BirdsEditor::ScenePad pad (processor, [] (int) { return false; });
        pad.setLookAndFeel (&look);
        pad.setSize (padWidth, padHeight);
        pad.setCopy (index);
        auto second = look.rightToLeft ? x : x + padWidth + gap;
        auto first = look.rightToLeft ? x + padWidth + gap : x;
        heading (g, "idle", first, y, padWidth);
        place (g, pad, first, y + headingRow);

        pad.begin();
        pad.playAt ({ padWidth * 0.7f, padHeight * 0.35f });
        heading (g, "playing", second, y, padWidth);
        place (g, pad, second, y + headingRow);
        pad.release();
        pad.setLookAndFeel (nullptr);
    }

    // The species selector with its menu open, drawn by the framework as a child of its window.
    void speciesMenu (juce::Graphics& g, int x, int y)
    {
        juce::Component window;
        window.setLookAndFeel (&look);
        window.setSize (menuAreaWidth, menuAreaHeight);
        look.menuParent = &window;

        juce::ComboBox box;
        for (int i = 0; i < speciesShown; ++i)
            box.addItem (localizedSpeciesName (birds3d::profiles[(size_t) i].scientific, language.route), i + 1);
        box.setSelectedId (4, juce::dontSendNotification);
        box.setJustificationType (look.rightToLeft ? juce::Justification::centredRight
                                                   : juce::Justification::centredLeft);
        window.addAndMakeVisible (box);
        box.setBounds (0, 0, 200, 29);
        box.showPopup();
        place (g, window, x, y);

        juce::PopupMenu::dismissAllActiveMenus();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10); // the closed menu deletes itself
        look.menuParent = nullptr;
        window.setLookAndFeel (nullptr);
    }

    juce::Image render (float scale)
    {
        auto faderRowsWidth = (BirdsEditor::faderCount + 1) * (faderSizes[0].width + 2) + gap;
        auto width = margin * 2 + faderRowsWidth;
        auto height = margin + headingRow + 72 + gap;
        for (auto s : faderSizes)
            height += headingRow + s.height + gap;
        height += headingRow + headingRow + juce::jmax (padHeight + headingRow, menuAreaHeight) + margin;

        juce::Image image (juce::Image::RGB, juce::roundToInt (width * scale), juce::roundToInt (height * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3d414a), 0.0f, 0.0f, palette::deep, (float) width,
                                                 (float) height, false));
        g.fillAll();

        auto inner = width - 2 * margin;
        auto y = margin;
        heading (g, language.native + dot + language.route + (language.rightToLeft ? dot + "rtl" : juce::String()),
                 margin, y, inner);
        y += headingRow;

        BirdsEditor::ProductTitle title;
        title.setSize (318, 72);
        place (g, title, look.rightToLeft ? margin + inner - 318 : margin, y);
        y += 72 + gap;

        for (auto s : faderSizes)
        {
            heading (g, juce::String (s.width) + " x " + juce::String (s.height), margin, y, inner);
            y += headingRow;
            auto rowWidth = BirdsEditor::faderCount * (s.width + 2);
            y += faderRow (g, look.rightToLeft ? margin + inner - rowWidth : margin, y, s) + gap;
        }

        heading (g, text ("pad") + dot + text ("species"), margin, y, inner);
        y += headingRow;
        auto padsWidth = 2 * padWidth + gap;
        auto padsX = look.rightToLeft ? margin + inner - padsWidth : margin;
        auto menuX = look.rightToLeft ? margin : margin + inner - menuAreaWidth;
        pads (g, padsX, y);
        speciesMenu (g, menuX, y);
        return image;
    }
};

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    constexpr const char* tool = "birds-control-sheets";
    auto out = juce::File::getCurrentWorkingDirectory().getChildFile ("control-sheets");
    float scale = 2.0f;
    juce::StringArray routes;
    auto& languages = BirdsLanguages::get();

    // Every argument is checked before anything is written.
    const auto arguments = commandline::argumentsOf (argc, argv);
    if (commandline::asksForHelp (arguments))
        return commandline::showHelp (usage);
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& arg = arguments[i];
        if (arg == "--out" && i + 1 < arguments.size())
        {
            out = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[++i]);
        }
        else if (arg == "--scale" && i + 1 < arguments.size())
        {
            scale = arguments[++i].getFloatValue();
            if (scale < 1.0f || scale > 4.0f)
                return commandline::refuse (tool, "--scale wants a factor from 1 to 4");
        }
        else if (commandline::isOption (arg))
        {
            return commandline::refuse (tool, "unknown option " + arg);
        }
        else if (languages.indexFor (arg) < 0 || languages.at (languages.indexFor (arg)).route != arg)
        {
            return commandline::refuse (tool, "no interface language with the route " + arg);
        }
        else
        {
            routes.add (arg);
        }
    }
    if (routes.isEmpty())
        routes.addArray ({ "en", "es", "de", "ar", "he", "hi", "ja", "th" });

    juce::ScopedJuceInitialiser_GUI gui;
    headless::ensureAScreen();
    auto folder = juce::File::createTempFile ("birds-control-sheets");
    int failures = 0;
    {
        BirdsProcessor processor (folder.getChildFile ("language.txt"), BirdBank::load ({}));
        if (! out.createDirectory())
        {
            std::cerr << "birds-control-sheets: cannot create " << out.getFullPathName() << "\n";
            return 1;
        }
        for (auto& route : routes)
        {
            Sheet sheet (languages.indexFor (route), processor);
            auto file = out.getChildFile (route + ".png");
            if (writePng (sheet.render (scale), file))
                std::cout << file.getFullPathName() << "\n";
            else
                ++failures;
        }
    }
    folder.deleteRecursively();
    return failures == 0 ? 0 : 1;
}
