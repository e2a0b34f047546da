#include "text/FontFallback.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>

namespace birdsText
{
namespace
{
// Tried after the primary family, in this order. Each Noto family covers one script and is drawn
// to match Noto Sans, so a text mixing scripts keeps one look. Tibetan has only a serif design.
const char* const fallbackList[] = { "Noto Sans Arabic",
                                     "Noto Sans Hebrew",
                                     "Noto Sans Armenian",
                                     "Noto Sans Georgian",
                                     "Noto Sans Ethiopic",
                                     "Noto Sans Devanagari",
                                     "Noto Sans Bengali",
                                     "Noto Sans Gurmukhi",
                                     "Noto Sans Gujarati",
                                     "Noto Sans Oriya",
                                     "Noto Sans Tamil",
                                     "Noto Sans Telugu",
                                     "Noto Sans Kannada",
                                     "Noto Sans Malayalam",
                                     "Noto Sans Sinhala",
                                     "Noto Sans Thai",
                                     "Noto Sans Lao",
                                     "Noto Sans Khmer",
                                     "Noto Sans Myanmar",
                                     "Noto Serif Tibetan",
                                     "Noto Sans CJK SC",
                                     "Noto Sans Canadian Aboriginal",
                                     "Noto Sans Pahawh Hmong",
                                     "Noto Sans Cherokee",
                                     "Noto Sans Ol Chiki",
                                     "Noto Sans Mongolian",
                                     "Noto Sans Syriac",
                                     "Noto Sans Thaana",
                                     "Noto Sans Tifinagh",
                                     "Noto Sans Vai",
                                     "Noto Sans Adlam",
                                     "Noto Sans Symbols",
                                     "Noto Sans Symbols2",
                                     "Noto Sans Math",
                                     "DejaVu Sans" };

const char* const cjkFamilies[] = { "Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans CJK HK", "Noto Sans CJK JP",
                                    "Noto Sans CJK KR" };

// At one em, these designs draw their letters larger than Noto Sans does; scaled down so that a
// height looks the same in every script.
struct SizeFactor
{
    const char* familyPrefix;
    float factor;
};
const SizeFactor sizeFactors[] = { { "Noto Serif Tibetan", 0.92f }, { "Noto Sans CJK", 0.94f } };

bool isCjkScript (unsigned int script)
{
    return script == HB_SCRIPT_HAN || script == HB_SCRIPT_HIRAGANA || script == HB_SCRIPT_KATAKANA
           || script == HB_SCRIPT_HANGUL || script == HB_SCRIPT_BOPOMOFO;
}

juce::String familiesOf (FcPattern* pattern, const juce::String& wanted, bool& matches)
{
    FcChar8* value = nullptr;
    juce::String first;
    matches = false;
    for (int i = 0; FcPatternGetString (pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    {
        juce::String name = juce::String::fromUTF8 ((const char*) value);
        if (i == 0)
            first = name;
        if (name.equalsIgnoreCase (wanted))
        {
            matches = true;
            return name;
        }
    }
    return first;
}
} // namespace

CjkRegion cjkRegionFor (const juce::String& language, CjkRegion fallback)
{
    auto l = language.toLowerCase();
    if (l.startsWith ("ja"))
        return CjkRegion::japanese;
    if (l.startsWith ("ko"))
        return CjkRegion::korean;
    if (l.startsWith ("yue") || l.startsWith ("zh-hk") || l.startsWith ("zh-mo"))
        return CjkRegion::hongKong;
    if (l.startsWith ("zh-hant") || l.startsWith ("zh-tw") || l.startsWith ("cmn-hant"))
        return CjkRegion::traditional;
    if (l == "zh" || l.startsWith ("zh-") || l.startsWith ("cmn"))
        return CjkRegion::simplified;
    return fallback;
}

FontFallback& FontFallback::get()
{
    static FontFallback instance;
    return instance;
}

FontFallback::FontFallback()
{
    FcInit();
    for (auto* f : fallbackList)
        families.push_back (f);
}

juce::StringArray FontFallback::fallbackFamilies() const
{
    juce::StringArray names;
    for (auto& f : families)
        names.add (f);
    return names;
}

FontFace* FontFallback::openFile (const juce::String& file, int index, const juce::String& family)
{
    auto key = file + "#" + juce::String (index);
    auto found = openFaces.find (key);
    if (found != openFaces.end())
        return found->second.get();

    auto face = FontFace::open (file, index, family);
    if (face != nullptr)
        for (auto& s : sizeFactors)
            if (family.startsWith (s.familyPrefix))
                face->setSizeFactor (s.factor);
    auto* raw = face.get();
    openFaces.emplace (key, std::move (face));
    return raw;
}

// Resolves a family through fontconfig. A generic name ("sans-serif", "serif") takes whatever
// fontconfig prefers; a named family must really be installed, or it is skipped (fontconfig would
// otherwise hand back its nearest match, which need not cover the script).
FontFace* FontFallback::faceOf (const juce::String& family, bool bold, bool italic)
{
    auto key = family + (bold ? "|b" : "|r") + (italic ? "i" : "u");
    auto found = byFamily.find (key);
    if (found != byFamily.end())
        return found->second;

    FontFace* face = nullptr;
    if (auto* pattern = FcPatternCreate())
    {
        FcPatternAddString (pattern, FC_FAMILY, (const FcChar8*) family.toRawUTF8());
        FcPatternAddInteger (pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger (pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute (pattern);
        FcResult result = FcResultNoMatch;
        if (auto* match = FcFontMatch (nullptr, pattern, &result))
        {
            bool named = false;
            auto resolvedFamily = familiesOf (match, family, named);
            bool generic = family == "sans-serif" || family == "serif";
            FcChar8* file = nullptr;
            int index = 0;
            if ((named || generic) && FcPatternGetString (match, FC_FILE, 0, &file) == FcResultMatch)
            {
                FcPatternGetInteger (match, FC_INDEX, 0, &index);
                face = openFile (juce::String::fromUTF8 ((const char*) file), index, resolvedFamily);
            }
            FcPatternDestroy (match);
        }
        FcPatternDestroy (pattern);
    }
    byFamily.emplace (key, face);
    return face;
}

FontFace* FontFallback::primary (const Style& style)
{
    bool serif = style.family == Family::serif;
    if (auto* f = faceOf (serif ? "Noto Serif" : "Noto Sans", style.bold, style.italic))
        return f;
    return faceOf (serif ? "serif" : "sans-serif", style.bold, style.italic);
}

// Any installed font that has the character, as fontconfig ranks them; for characters outside
// every listed family.
FontFace* FontFallback::lastResort (juce::juce_wchar c, bool bold)
{
    FontFace* face = nullptr;
    auto* pattern = FcPatternCreate();
    auto* charset = FcCharSetCreate();
    FcCharSetAddChar (charset, (FcChar32) c);
    FcPatternAddCharSet (pattern, FC_CHARSET, charset);
    FcPatternAddInteger (pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute (pattern);
    FcResult result = FcResultNoMatch;
    if (auto* set = FcFontSort (nullptr, pattern, FcTrue, nullptr, &result))
    {
        for (int i = 0; i < set->nfont && face == nullptr; ++i)
        {
            FcCharSet* fontChars = nullptr;
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            int index = 0;
            if (FcPatternGetCharSet (set->fonts[i], FC_CHARSET, 0, &fontChars) != FcResultMatch
                || ! FcCharSetHasChar (fontChars, (FcChar32) c)
                || FcPatternGetString (set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetInteger (set->fonts[i], FC_INDEX, 0, &index);
            FcPatternGetString (set->fonts[i], FC_FAMILY, 0, &family);
            auto* candidate = openFile (juce::String::fromUTF8 ((const char*) file), index,
                                        family != nullptr ? juce::String::fromUTF8 ((const char*) family)
                                                          : juce::String());
            if (candidate != nullptr && candidate->covers (c))
                face = candidate;
        }
        FcFontSetDestroy (set);
    }
    FcCharSetDestroy (charset);
    FcPatternDestroy (pattern);
    return face;
}

FontFace* FontFallback::faceFor (juce::juce_wchar c, unsigned int script, const Style& style, CjkRegion region)
{
    auto key = ((unsigned long long) (juce::uint32) c << 8) | (style.bold ? 1u : 0u) | (style.italic ? 2u : 0u)
               | (style.family == Family::serif ? 4u : 0u) | ((unsigned) region << 3);
    auto found = chosen.find (key);
    if (found != chosen.end())
        return found->second;

    FontFace* face = nullptr;
    auto tryFamily = [&] (const juce::String& family) {
        if (face == nullptr)
            if (auto* f = faceOf (family, style.bold, false))
                if (f->covers (c))
                    face = f;
    };

    if (isCjkScript (script))
        tryFamily (cjkFamilies[(int) region]);
    if (auto* p = primary (style); face == nullptr && p != nullptr && p->covers (c))
        face = p;
    for (auto& family : families)
        tryFamily (family == cjkFamilies[0] ? juce::String (cjkFamilies[(int) region]) : family);
    for (auto* family : cjkFamilies)
        tryFamily (family);
    if (face == nullptr)
        face = lastResort (c, style.bold);

    chosen.emplace (key, face);
    return face;
}

void FontFallback::clearOutlines()
{
    for (auto& f : openFaces)
        if (f.second != nullptr)
            f.second->clearOutlines();
}

void FontFallback::clearChoices()
{
    chosen.clear();
}
} // namespace birdsText
