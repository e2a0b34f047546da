#include "text/ShapedLine.h"

#include <hb.h>

namespace birdsText
{
const juce::Path& ShapedLine::outline() const
{
    if (! built)
    {
        juce::Path curves;
        for (auto& g : glyphs)
            if (g.face != nullptr && g.glyph != 0)
                curves.addPath (g.face->outline (g.glyph),
                                juce::AffineTransform::scale (g.xScale, g.yScale).translated (g.x, g.y));

        // Flattened once here, so that each repaint fills straight edges only. The tolerance is fine
        // enough for a context scaled up to four times.
        constexpr float tolerance = 0.15f;
        combined.clear();
        combined.setUsingNonZeroWinding (curves.isUsingNonZeroWinding());
        for (juce::PathFlatteningIterator it (curves, {}, tolerance); it.next();)
        {
            if (it.subPathIndex == 0)
                combined.startNewSubPath (it.x1, it.y1);
            combined.lineTo (it.x2, it.y2);
            if (it.closesSubPath)
                combined.closeSubPath();
        }
        built = true;
    }
    return combined;
}

namespace
{
hb_language_t languageOf (const juce::String& route)
{
    if (route.isEmpty())
        return HB_LANGUAGE_INVALID;
    return hb_language_from_string (route.toRawUTF8(), -1);
}
} // namespace

std::shared_ptr<const ShapedLine> shapeLine (const juce::String& paragraph, const Style& style)
{
    auto line = std::make_shared<ShapedLine>();
    auto& fonts = FontFallback::get();
    auto* primary = fonts.primary (style);
    float emPixels = style.height;
    if (primary != nullptr && primary->ascent() + primary->descent() > 0)
    {
        emPixels = style.height / (primary->ascent() + primary->descent());
        line->ascent = primary->ascent() * emPixels;
        line->descent = primary->descent() * emPixels;
    }
    else
    {
        line->ascent = style.height * 0.8f;
        line->descent = style.height * 0.2f;
    }

    auto items = itemise (paragraph, style);
    line->rightToLeft = items.rightToLeft;
    auto spacing = style.extraKerning * style.height;
    auto language = languageOf (style.language);
    auto* buffer = hb_buffer_create();
    float pen = 0;

    for (auto index : visualOrder (items.runs))
    {
        auto& run = items.runs[(size_t) index];
        if (run.face == nullptr)
        {
            line->missingGlyphs += run.length;
            continue;
        }
        hb_buffer_clear_contents (buffer);
        hb_buffer_add_utf32 (buffer, items.codePoints.data(), (int) items.codePoints.size(), (unsigned int) run.start,
                             run.length);
        hb_buffer_set_direction (buffer, (run.level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script (buffer, (hb_script_t) run.script);
        if (language != HB_LANGUAGE_INVALID)
            hb_buffer_set_language (buffer, language);
        hb_buffer_guess_segment_properties (buffer);
        hb_shape (run.face->shapingFont(), buffer, nullptr, 0);

        unsigned int count = 0;
        auto* infos = hb_buffer_get_glyph_infos (buffer, &count);
        auto* positions = hb_buffer_get_glyph_positions (buffer, &count);
        auto unit = emPixels * run.face->sizeFactor() / (float) run.face->unitsPerEm();
        auto xUnit = unit * style.horizontalScale;
        auto outlineScale = emPixels * run.face->sizeFactor();
        bool spaced = spacing != 0 && ! isConnectedScript (run.script);

        for (unsigned int i = 0; i < count; ++i)
        {
            PlacedGlyph g;
            g.face = run.face;
            g.glyph = infos[i].codepoint;
            g.cluster = (int) infos[i].cluster;
            g.x = pen + (float) positions[i].x_offset * xUnit;
            g.y = -(float) positions[i].y_offset * unit;
            g.xScale = outlineScale * style.horizontalScale;
            g.yScale = outlineScale;
            if (g.glyph == 0)
                ++line->missingGlyphs;
            line->glyphs.push_back (g);
            pen += (float) positions[i].x_advance * xUnit;
            if (spaced && (i + 1 == count || infos[i + 1].cluster != infos[i].cluster))
                pen += spacing;
        }
    }
    hb_buffer_destroy (buffer);
    line->width = pen;
    return line;
}
} // namespace birdsText
