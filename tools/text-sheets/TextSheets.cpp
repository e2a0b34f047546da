// birds-text-sheets: renders every interface language's texts, its own name and every species
// name in it to PNG contact sheets, so that a person can look at how each script is drawn.
#include "CommandLine.h"
#include "text/TextDrawing.h"

#include <hb.h>
#include <iostream>
#include <map>

using namespace birdsText;

namespace
{
const char* const tool = "birds-text-sheets";
const char* const usage
    = R"(usage: birds-text-sheets [--resources DIR] [--out DIR] [--width PIXELS] [--zoom FACTOR] [route ...]

Renders every interface language's texts, its own name and every species name in it to PNG contact
sheets. With routes (es, en, zh-Hant, ...), one sheet per named language (<route>.png); without,
sheets per script group (<group>-<page>.png). Texts that hit a missing glyph are framed in red.

  --resources DIR   the folder with language-options.json, birds-copy.json and bird-names.json
                    (default: the source tree's resources folder)
  --out DIR         where the sheets go (default: text-sheets in the current folder)
  --width PIXELS    page width, 400 to 4000 (default 1500)
  --zoom FACTOR     scale of the whole page, 0.25 to 8 (default 1)
)";

int pageWidth = 1500;
float zoom = 1.0f;
constexpr int margin = 24;
constexpr int gap = 16;
constexpr int textColumns = 3;
constexpr int nameColumns = 4;
constexpr int languagesPerPage = 6;
constexpr float keyHeight = 11.0f;
constexpr float textHeight = 17.0f;
constexpr float nameHeight = 15.0f;
constexpr float nativeHeight = 26.0f;

const juce::Colour background (0xff1a1d22), ink (0xfff8f0d9), muted (0xffcac8c5), rule (0xff626872),
    accent (0xffe0ae91), missing (0xffff3030);

struct Language
{
    juce::String route, native;
    bool rightToLeft = false;
    juce::StringArray keys, texts;
    juce::StringArray names; // per species: the common name, or empty
    juce::String group;
};

struct Documents
{
    std::vector<Language> languages;
    juce::StringArray scientific;
};

juce::var readDocument (const juce::File& folder, const char* name)
{
    auto file = folder.getChildFile (name);
    return file.existsAsFile() ? juce::JSON::parse (file.loadFileAsString()) : juce::var();
}

// The script most of the language's letters are written in, as an ISO 15924 code ("Arab").
juce::String dominantScript (const Language& language)
{
    std::map<hb_script_t, int> counts;
    auto* funcs = hb_unicode_funcs_get_default();
    auto count = [&] (const juce::String& s) {
        for (auto p = s.getCharPointer(); ! p.isEmpty();)
        {
            auto script = hb_unicode_script (funcs, (hb_codepoint_t) p.getAndAdvance());
            if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN)
                ++counts[script];
        }
    };
    count (language.native);
    for (auto& t : language.texts)
        count (t);
    hb_script_t best = HB_SCRIPT_LATIN;
    int most = 0;
    for (auto& c : counts)
        if (c.second > most)
        {
            most = c.second;
            best = c.first;
        }
    if (best == HB_SCRIPT_HAN || best == HB_SCRIPT_HIRAGANA || best == HB_SCRIPT_KATAKANA || best == HB_SCRIPT_HANGUL)
        return "CJK";
    char tag[5] {};
    hb_tag_to_string (hb_script_to_iso15924_tag (best), tag);
    return tag;
}

Documents load (const juce::File& folder)
{
    Documents docs;
    auto options = readDocument (folder, "language-options.json");
    auto copy = readDocument (folder, "birds-copy.json");
    auto names = readDocument (folder, "bird-names.json");
    if (auto* taxa = names["taxa"].getArray())
        for (auto& t : *taxa)
            docs.scientific.add (t["scientific"].toString());

    if (auto* list = options.getArray())
        for (auto& entry : *list)
        {
            Language l;
            l.route = entry["route"].toString();
            l.native = entry["native"].toString();
            l.rightToLeft = entry["dir"].toString() == "rtl";
            if (l.route.isEmpty())
                continue;
            if (auto* texts = copy[juce::Identifier (l.route)].getDynamicObject())
                for (auto& p : texts->getProperties())
                {
                    l.keys.add (p.name.toString());
                    l.texts.add (p.value.toString());
                }
            if (auto* taxa = names["taxa"].getArray())
                for (auto& t : *taxa)
                    l.names.add (t["labels"][juce::Identifier (l.route)].toString());
            l.group = dominantScript (l);
            docs.languages.push_back (std::move (l));
        }
    return docs;
}

Style styleOf (const Language& l, float height, bool bold = false)
{
    auto s = sans (height, bold).withLanguage (l.route);
    return l.rightToLeft ? s.withDirection (Direction::rightToLeft) : s;
}

// Draws (when g is set) or measures one text wrapped into a box; frames it in red when a glyph is
// missing. Returns the block's height.
float wrappedText (juce::Graphics* g, const juce::String& text, const Style& style, juce::Rectangle<float> box,
                   bool rightToLeft, juce::Colour colour)
{
    auto block = layoutWrapped (text, style, box.getWidth(),
                                rightToLeft ? juce::Justification::right : juce::Justification::left);
    if (g != nullptr)
    {
        float x = rightToLeft ? box.getRight() - block.width : box.getX();
        g->setColour (colour);
        drawBlock (*g, block, { x, box.getY() });
        bool lacks = false;
        for (auto& l : block.lines)
            lacks = lacks || l.line->missingGlyphs > 0;
        if (lacks)
        {
            g->setColour (missing);
            g->drawRect (juce::Rectangle<float> (x - 2, box.getY() - 1, block.width + 4, block.height + 2), 2.0f);
        }
    }
    return std::max (block.height, style.height);
}

// One language's block at height y; returns its height.
float languageBlock (juce::Graphics* g, const Language& l, const juce::StringArray& scientific, float y)
{
    const float left = margin, width = pageWidth - 2 * margin;
    float top = y;
    auto label = sans (13.0f, false);

    if (g != nullptr)
    {
        g->setColour (rule);
        g->fillRect (left, y, width, 1.0f);
        g->setColour (muted);
        drawText (*g, l.route + "  " + l.group + (l.rightToLeft ? "  rtl" : "  ltr"), label, { left, y + 8, 200, 16 },
                  juce::Justification::centredLeft);
    }
    y += 6;
    y += wrappedText (g, l.native, styleOf (l, nativeHeight, true), { left + 200, y, width - 200, nativeHeight },
                      l.rightToLeft, accent)
         + 10;

    auto cellWidth = (width - gap * (textColumns - 1)) / textColumns;
    for (int row = 0; row * textColumns < l.texts.size(); ++row)
    {
        float rowHeight = 0;
        for (int column = 0; column < textColumns; ++column)
        {
            int i = row * textColumns + column;
            if (i >= l.texts.size())
                break;
            int visualColumn = l.rightToLeft ? textColumns - 1 - column : column;
            juce::Rectangle<float> cell (left + (float) visualColumn * (cellWidth + gap), y, cellWidth, 0);
            if (g != nullptr)
            {
                g->setColour (rule);
                drawText (*g, l.keys[i], sans (keyHeight, false), cell.withHeight (keyHeight + 2),
                          l.rightToLeft ? juce::Justification::centredRight : juce::Justification::centredLeft);
            }
            auto h = wrappedText (g, l.texts[i], styleOf (l, textHeight), cell.withTrimmedTop (keyHeight + 3),
                                  l.rightToLeft, ink);
            rowHeight = std::max (rowHeight, keyHeight + 3 + h);
        }
        y += rowHeight + 8;
    }

    y += 6;
    auto nameWidth = (width - gap * (nameColumns - 1)) / nameColumns;
    for (int row = 0; row * nameColumns < scientific.size(); ++row)
    {
        float rowHeight = 0;
        for (int column = 0; column < nameColumns; ++column)
        {
            int i = row * nameColumns + column;
            if (i >= scientific.size())
                break;
            int visualColumn = l.rightToLeft ? nameColumns - 1 - column : column;
            juce::Rectangle<float> cell (left + (float) visualColumn * (nameWidth + gap), y, nameWidth, 0);
            bool common = l.names[i].isNotEmpty();
            auto h = common ? wrappedText (g, l.names[i], styleOf (l, nameHeight), cell, l.rightToLeft, ink)
                            : wrappedText (g, scientific[i], serifItalic (nameHeight), cell, l.rightToLeft, rule);
            rowHeight = std::max (rowHeight, h);
        }
        y += rowHeight + 3;
    }
    return y - top + 14;
}

bool writeSheet (const std::vector<const Language*>& languages, const juce::StringArray& scientific,
                 const juce::File& file)
{
    float height = margin;
    for (auto* l : languages)
        height += languageBlock (nullptr, *l, scientific, height);
    height += margin;

    juce::Image image (juce::Image::RGB, (int) std::ceil ((float) pageWidth * zoom), (int) std::ceil (height * zoom),
                       false);
    {
        juce::Graphics g (image);
        g.fillAll (background);
        g.addTransform (juce::AffineTransform::scale (zoom));
        float y = margin;
        for (auto* l : languages)
            y += languageBlock (&g, *l, scientific, y);
    }
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    const auto arguments = commandline::argumentsOf (argc, argv);
    if (commandline::asksForHelp (arguments))
        return commandline::showHelp (usage);

    juce::File resources (BIRDS_RESOURCES_DIR);
    auto out = juce::File::getCurrentWorkingDirectory().getChildFile ("text-sheets");
    juce::StringArray routes;
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& arg = arguments[i];
        if (! commandline::isOption (arg))
        {
            routes.add (arg);
            continue;
        }
        if (arg != "--resources" && arg != "--width" && arg != "--zoom" && arg != "--out")
            return commandline::refuse (tool, "unknown option " + arg);
        if (i + 1 >= arguments.size())
            return commandline::refuse (tool, "option " + arg + " needs a value");
        const auto& value = arguments[++i];
        if (arg == "--resources")
            resources = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (arg == "--width")
            pageWidth = juce::jlimit (400, 4000, value.getIntValue());
        else if (arg == "--zoom")
            zoom = juce::jlimit (0.25f, 8.0f, value.getFloatValue());
        else
            out = juce::File::getCurrentWorkingDirectory().getChildFile (value);
    }

    juce::ScopedJuceInitialiser_GUI gui;
    auto docs = load (resources);
    if (docs.languages.empty())
    {
        std::cerr << tool << ": no languages in " << resources.getFullPathName() << "/language-options.json\n";
        return commandline::exitFailure;
    }
    for (const auto& route : routes)
        if (std::none_of (docs.languages.begin(), docs.languages.end(),
                          [&] (const Language& l) { return l.route == route; }))
        {
            std::cerr << tool << ": no language has the route \"" << route << "\"\n";
            return commandline::exitFailure;
        }
    out.createDirectory();

    std::map<juce::String, std::vector<const Language*>> sheets;
    for (auto& l : docs.languages)
    {
        if (routes.isEmpty())
        {
            auto& group = sheets[l.group];
            group.push_back (&l);
        }
        else if (routes.contains (l.route))
        {
            sheets[l.route].push_back (&l);
        }
    }

    int written = 0;
    for (auto& [name, languages] : sheets)
        for (size_t first = 0; first < languages.size(); first += languagesPerPage)
        {
            std::vector<const Language*> page (languages.begin() + (long) first,
                                               languages.begin()
                                                   + (long) std::min (languages.size(), first + languagesPerPage));
            auto file = out.getChildFile (languages.size() > languagesPerPage
                                              ? name + "-" + juce::String (first / languagesPerPage + 1) + ".png"
                                              : name + ".png");
            if (! writeSheet (page, docs.scientific, file))
            {
                std::cerr << tool << ": could not write " << file.getFullPathName() << "\n";
                return commandline::exitFailure;
            }
            std::cout << file.getFullPathName() << "\n";
            ++written;
        }
    return written > 0 ? 0 : commandline::exitFailure;
}
