#include "text/TextRuns.h"

#include <fribidi.h>
#include <hb.h>

namespace birdsText
{
namespace
{
bool isNeutralScript (hb_script_t s)
{
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// Marks, joiners, variation selectors and format controls belong with the letter before them.
bool attachesToPrevious (hb_unicode_funcs_t* funcs, juce::uint32 c)
{
    switch (hb_unicode_general_category (funcs, c))
    {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        return true;
    default:
        return (c >= 0xfe00 && c <= 0xfe0f) || (c >= 0xe0100 && c <= 0xe01ef);
    }
}

std::vector<hb_script_t> resolveScripts (hb_unicode_funcs_t* funcs, const std::vector<juce::uint32>& text,
                                         std::vector<hb_script_t>& raw)
{
    auto n = text.size();
    raw.resize (n);
    std::vector<hb_script_t> scripts (n, HB_SCRIPT_COMMON);
    hb_script_t last = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < n; ++i)
    {
        raw[i] = hb_unicode_script (funcs, text[i]);
        if (! isNeutralScript (raw[i]))
            last = raw[i];
        scripts[i] = isNeutralScript (raw[i]) ? last : raw[i];
    }
    // Leading neutrals take the script of the first real letter.
    hb_script_t next = HB_SCRIPT_LATIN;
    for (size_t i = n; i-- > 0;)
    {
        if (! isNeutralScript (raw[i]))
            next = raw[i];
        if (isNeutralScript (scripts[i]))
            scripts[i] = next;
    }
    return scripts;
}

CjkRegion regionFromText (const std::vector<juce::uint32>& text)
{
    for (auto c : text)
    {
        if ((c >= 0x3040 && c <= 0x30ff) || (c >= 0x31f0 && c <= 0x31ff))
            return CjkRegion::japanese;
        if ((c >= 0xac00 && c <= 0xd7af) || (c >= 0x1100 && c <= 0x11ff) || (c >= 0x3130 && c <= 0x318f))
            return CjkRegion::korean;
    }
    return CjkRegion::simplified;
}

std::vector<FriBidiLevel> bidiLevels (const std::vector<juce::uint32>& text, Direction direction, bool& rightToLeft)
{
    auto n = (FriBidiStrIndex) text.size();
    std::vector<FriBidiCharType> types ((size_t) n);
    std::vector<FriBidiBracketType> brackets ((size_t) n);
    std::vector<FriBidiLevel> levels ((size_t) n, 0);
    auto* chars = reinterpret_cast<const FriBidiChar*> (text.data());
    fribidi_get_bidi_types (chars, n, types.data());
    fribidi_get_bracket_types (chars, n, types.data(), brackets.data());
    FriBidiParType base = direction == Direction::rightToLeft   ? FRIBIDI_PAR_RTL
                          : direction == Direction::leftToRight ? FRIBIDI_PAR_LTR
                                                                : FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex (types.data(), brackets.data(), n, &base, levels.data()) == 0)
    {
        std::fill (levels.begin(), levels.end(), (FriBidiLevel) (direction == Direction::rightToLeft ? 1 : 0));
        rightToLeft = direction == Direction::rightToLeft;
        return levels;
    }
    // The paragraph pass has already put separators and the white space that ends the paragraph
    // back at the paragraph's level (rule L1); every line we lay out is shaped as a paragraph of
    // its own, so no further line pass is needed.
    rightToLeft = FRIBIDI_IS_RTL (base);
    return levels;
}
} // namespace

bool continuesCluster (juce::uint32 c)
{
    return attachesToPrevious (hb_unicode_funcs_get_default(), c);
}

bool isConnectedScript (unsigned int script)
{
    switch ((hb_script_t) script)
    {
    // Letters that join.
    case HB_SCRIPT_ARABIC:
    case HB_SCRIPT_SYRIAC:
    case HB_SCRIPT_MONGOLIAN:
    case HB_SCRIPT_NKO:
    case HB_SCRIPT_MANDAIC:
    case HB_SCRIPT_ADLAM:
    // Letters that hang from a headstroke or a shared line.
    case HB_SCRIPT_DEVANAGARI:
    case HB_SCRIPT_BENGALI:
    case HB_SCRIPT_GURMUKHI:
    case HB_SCRIPT_GUJARATI:
    case HB_SCRIPT_ORIYA:
    case HB_SCRIPT_TIBETAN:
        return true;
    default:
        return false;
    }
}

ItemisedText itemise (const juce::String& paragraph, const Style& style)
{
    ItemisedText out;
    for (auto p = paragraph.getCharPointer(); ! p.isEmpty();)
        out.codePoints.push_back ((juce::uint32) p.getAndAdvance());
    auto n = out.codePoints.size();
    if (n == 0)
    {
        out.rightToLeft = style.direction == Direction::rightToLeft;
        return out;
    }

    auto* funcs = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> raw;
    auto scripts = resolveScripts (funcs, out.codePoints, raw);
    auto levels = bidiLevels (out.codePoints, style.direction, out.rightToLeft);
    auto region = cjkRegionFor (style.language, regionFromText (out.codePoints));
    auto& fonts = FontFallback::get();

    // Letters first; neutrals (spaces, punctuation, digits) and marks then join a neighbour's face
    // when it has them, so that a run is not broken where shaping needs context.
    std::vector<FontFace*> faces (n, nullptr);
    for (size_t i = 0; i < n; ++i)
        if (! isNeutralScript (raw[i]))
            faces[i] = fonts.faceFor ((juce::juce_wchar) out.codePoints[i], scripts[i], style, region);

    for (size_t i = 0; i < n; ++i)
    {
        if (faces[i] != nullptr)
            continue;
        auto c = out.codePoints[i];
        if (i > 0 && faces[i - 1] != nullptr
            && (attachesToPrevious (funcs, c) || faces[i - 1]->covers ((juce::juce_wchar) c)))
        {
            faces[i] = faces[i - 1];
            continue;
        }
        size_t j = i + 1;
        while (j < n && isNeutralScript (raw[j]))
            ++j;
        if (j < n && faces[j] != nullptr && faces[j]->covers ((juce::juce_wchar) c))
            faces[i] = faces[j];
        else
            faces[i] = fonts.faceFor ((juce::juce_wchar) c, scripts[i], style, region);
    }

    for (size_t i = 0; i < n;)
    {
        size_t j = i + 1;
        while (j < n && levels[j] == levels[i] && scripts[j] == scripts[i] && faces[j] == faces[i])
            ++j;
        TextRun run;
        run.start = (int) i;
        run.length = (int) (j - i);
        run.level = levels[i];
        run.script = scripts[i];
        run.face = faces[i];
        out.runs.push_back (run);
        i = j;
    }
    return out;
}

std::vector<int> visualOrder (const std::vector<TextRun>& runs)
{
    std::vector<int> order (runs.size());
    int highest = 0, lowestOdd = 255;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        order[i] = (int) i;
        highest = std::max (highest, runs[i].level);
        if ((runs[i].level & 1) != 0)
            lowestOdd = std::min (lowestOdd, runs[i].level);
    }
    for (int level = highest; level >= lowestOdd; --level)
    {
        for (size_t i = 0; i < order.size();)
        {
            if (runs[(size_t) order[i]].level < level)
            {
                ++i;
                continue;
            }
            auto j = i;
            while (j < order.size() && runs[(size_t) order[j]].level >= level)
                ++j;
            std::reverse (order.begin() + (long) i, order.begin() + (long) j);
            i = j;
        }
    }
    return order;
}
} // namespace birdsText
