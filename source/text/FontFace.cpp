#include "text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

namespace birdsText
{
// Each face owns its FreeType library: FreeType objects are not shared across threads, and a
// face per library keeps opening faces safe from any thread.
struct FontFace::FreeTypeHandles
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~FreeTypeHandles()
    {
        if (face != nullptr)
            FT_Done_Face (face);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }
};

namespace
{
struct OutlineSink
{
    juce::Path* path;
    float scale;
    bool open = false;

    juce::Point<float> at (const FT_Vector* v) const { return { (float) v->x * scale, -(float) v->y * scale }; }
};

int moveTo (const FT_Vector* to, void* user)
{
    auto& s = *static_cast<OutlineSink*> (user);
    if (s.open)
        s.path->closeSubPath();
    s.path->startNewSubPath (s.at (to));
    s.open = true;
    return 0;
}

int lineTo (const FT_Vector* to, void* user)
{
    auto& s = *static_cast<OutlineSink*> (user);
    s.path->lineTo (s.at (to));
    return 0;
}

int conicTo (const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto& s = *static_cast<OutlineSink*> (user);
    s.path->quadraticTo (s.at (control), s.at (to));
    return 0;
}

int cubicTo (const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto& s = *static_cast<OutlineSink*> (user);
    s.path->cubicTo (s.at (c1), s.at (c2), s.at (to));
    return 0;
}
} // namespace

std::unique_ptr<FontFace> FontFace::open (const juce::String& file, int index, const juce::String& family)
{
    std::unique_ptr<FontFace> f (new FontFace());
    f->ft = std::make_unique<FreeTypeHandles>();
    if (FT_Init_FreeType (&f->ft->library) != 0)
        return nullptr;
    if (FT_New_Face (f->ft->library, file.toRawUTF8(), index, &f->ft->face) != 0)
        return nullptr;

    auto* blob = hb_blob_create_from_file_or_fail (file.toRawUTF8());
    if (blob == nullptr)
        return nullptr;
    auto* face = hb_face_create (blob, (unsigned int) index);
    hb_blob_destroy (blob);
    f->upem = (int) hb_face_get_upem (face);
    f->hbFont = hb_font_create (face);
    hb_face_destroy (face);
    hb_font_set_scale (f->hbFont, f->upem, f->upem);

    hb_font_extents_t extents {};
    hb_font_get_h_extents (f->hbFont, &extents);
    f->ascentEm = (float) extents.ascender / (float) f->upem;
    f->descentEm = (float) -extents.descender / (float) f->upem;
    f->familyName = family;
    f->fileName = file;
    f->faceIndex = index;
    return f;
}

FontFace::~FontFace()
{
    if (hbFont != nullptr)
        hb_font_destroy (hbFont);
}

bool FontFace::covers (juce::juce_wchar c) const
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph (hbFont, (hb_codepoint_t) c, &glyph) != 0 && glyph != 0;
}

const juce::Path& FontFace::outline (unsigned int glyph)
{
    auto found = outlines.find (glyph);
    if (found != outlines.end())
        return found->second;

    juce::Path path;
    if (FT_Load_Glyph (ft->face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0
        && ft->face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        FT_Outline_Funcs funcs {};
        funcs.move_to = moveTo;
        funcs.line_to = lineTo;
        funcs.conic_to = conicTo;
        funcs.cubic_to = cubicTo;
        OutlineSink sink { &path, 1.0f / (float) upem };
        FT_Outline_Decompose (&ft->face->glyph->outline, &funcs, &sink);
        if (sink.open)
            path.closeSubPath();
        path.setUsingNonZeroWinding ((ft->face->glyph->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) == 0);
    }
    return outlines.emplace (glyph, std::move (path)).first->second;
}
} // namespace birdsText
