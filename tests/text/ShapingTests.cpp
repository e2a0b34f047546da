#include "text/LineCache.h"
#include "text/ScriptSamples.h"

#include <gtest/gtest.h>
#include <hb.h>

using namespace birdsText;

namespace
{
juce::String utf8 (const char* s)
{
    return juce::String::fromUTF8 (s);
}

std::shared_ptr<const ShapedLine> shaped (const char* text, Style style = sans (20.0f, false))
{
    return shapedLine (utf8 (text), style);
}

const PlacedGlyph& glyphOfCluster (const ShapedLine& line, int cluster)
{
    for (auto& g : line.glyphs)
        if (g.cluster == cluster)
            return g;
    ADD_FAILURE() << "no glyph for cluster " << cluster;
    return line.glyphs.front();
}

unsigned int nominalGlyph (FontFace* face, juce::uint32 c)
{
    hb_codepoint_t glyph = 0;
    hb_font_get_nominal_glyph (face->shapingFont(), c, &glyph);
    return glyph;
}

bool drawnRightToLeft (const ShapedLine& line)
{
    // Logical order runs from right to left: each later cluster starts further left.
    for (size_t i = 1; i < line.glyphs.size(); ++i)
        if (line.glyphs[i].cluster > line.glyphs[i - 1].cluster)
            return false;
    return true;
}
} // namespace

TEST (Shaping, arabicWordJoinsItsLettersAndRunsRightToLeft)
{
    auto word = shaped (u8"سلام");
    ASSERT_EQ (word->missingGlyphs, 0);
    EXPECT_TRUE (word->rightToLeft);
    EXPECT_EQ (word->glyphs.front().face->family(), "Noto Sans Arabic");

    std::vector<unsigned int> isolated;
    for (auto* letter : { u8"س", u8"ل", u8"ا", u8"م" })
        isolated.push_back (shaped (letter)->glyphs.front().glyph);
    std::vector<unsigned int> joined;
    for (auto& g : word->glyphs)
        joined.push_back (g.glyph);
    std::reverse (joined.begin(), joined.end()); // logical order
    EXPECT_NE (joined, isolated);

    EXPECT_TRUE (drawnRightToLeft (*word));
    EXPECT_GT (glyphOfCluster (*word, 0).x, glyphOfCluster (*word, 3).x);
}

TEST (Shaping, hebrewFirstLetterIsDrawnRightmost)
{
    auto word = shaped (u8"שלום");
    ASSERT_EQ (word->missingGlyphs, 0);
    EXPECT_TRUE (word->rightToLeft);
    auto& first = glyphOfCluster (*word, 0);
    for (auto& g : word->glyphs)
        EXPECT_LE (g.x, first.x);
}

TEST (Shaping, devanagariVowelSignIBeforeItsConsonantIsDrawnFirst)
{
    auto ki = shaped (u8"कि");
    ASSERT_EQ (ki->missingGlyphs, 0);
    ASSERT_EQ (ki->glyphs.size(), 2u);
    auto ka = nominalGlyph (ki->glyphs.front().face, 0x0915);
    auto sorted = ki->glyphs;
    std::sort (sorted.begin(), sorted.end(), [] (auto& a, auto& b) { return a.x < b.x; });
    EXPECT_NE (sorted[0].glyph, ka); // the i-matra, left of …
    EXPECT_EQ (sorted[1].glyph, ka); // … the consonant it follows in memory
}

TEST (Shaping, devanagariKaViramaSsaFormsAConjunct)
{
    auto ksha = shaped (u8"क्ष");
    EXPECT_EQ (ksha->missingGlyphs, 0);
    EXPECT_LT (ksha->glyphs.size(), 3u);
}

TEST (Shaping, hanCharactersTakeTheFaceOfTheLanguagesRegion)
{
    struct Case
    {
        const char* route;
        const char* family;
    };
    for (auto c : { Case { "zh-Hant", "Noto Sans CJK TC" }, Case { "ja", "Noto Sans CJK JP" },
                    Case { "ko", "Noto Sans CJK KR" }, Case { "zh", "Noto Sans CJK SC" },
                    Case { "cmn-Hans", "Noto Sans CJK SC" }, Case { "yue-Hant", "Noto Sans CJK HK" } })
    {
        auto line = shaped (u8"中文", sans (20.0f, false).withLanguage (c.route));
        ASSERT_EQ (line->missingGlyphs, 0) << c.route;
        for (auto& g : line->glyphs)
            EXPECT_EQ (g.face->family(), c.family) << c.route;
    }
}

TEST (Shaping, regionalCjkFacesAreFacesOfOneCollectionFile)
{
    auto traditional = shaped (u8"中文", sans (20.0f, false).withLanguage ("zh-Hant"))->glyphs.front().face;
    auto japanese = shaped (u8"中文", sans (20.0f, false).withLanguage ("ja"))->glyphs.front().face;
    EXPECT_TRUE (traditional->file().endsWithIgnoreCase (".ttc"));
    EXPECT_EQ (traditional->file(), japanese->file());
    EXPECT_NE (traditional->index(), japanese->index());
}

TEST (Shaping, kanaOrHangulInTheTextPickTheirFaceWithoutALanguage)
{
    EXPECT_EQ (shaped (u8"日本語のテキスト")->glyphs.front().face->family(), "Noto Sans CJK JP");
    EXPECT_EQ (shaped (u8"韓國 한국어")->glyphs.front().face->family(), "Noto Sans CJK KR");
}

TEST (Shaping, latinExtendedLettersNeedNoBox)
{
    auto line = shaped (u8"ɛ ŋ ṣ Ɔ ɖ ẹ ọ ǹ");
    EXPECT_EQ (line->missingGlyphs, 0);
    for (auto& g : line->glyphs)
    {
        EXPECT_NE (g.glyph, 0u);
        EXPECT_EQ (g.face->family(), "Noto Sans");
    }
}

TEST (Shaping, latinBeforeArabicReadsFromTheRightInARightToLeftParagraph)
{
    // "Y", space, middle dot, space, then an Arabic word; code points 0 … 8.
    auto text = u8"Y · توقيت";
    auto rtl = shaped (text, sans (20.0f, false).withDirection (Direction::rightToLeft));
    ASSERT_EQ (rtl->missingGlyphs, 0);
    auto& y = glyphOfCluster (*rtl, 0);
    auto& dot = glyphOfCluster (*rtl, 2);
    for (auto& g : rtl->glyphs)
        EXPECT_LE (g.x, y.x); // Y is read first: rightmost
    for (auto& g : rtl->glyphs)
    {
        if (g.cluster >= 4)
        {
            EXPECT_LT (g.x, dot.x); // the Arabic word comes after the dot, to its left
        }
    }
    EXPECT_GT (glyphOfCluster (*rtl, 4).x, glyphOfCluster (*rtl, 8).x); // and runs right to left itself

    auto automatic = shaped (text);
    EXPECT_FALSE (automatic->rightToLeft); // the first strong letter is Latin
    EXPECT_EQ (automatic->glyphs.front().cluster, 0);
}

TEST (Shaping, paragraphDirectionFollowsTheFirstStrongLetter)
{
    EXPECT_TRUE (shaped (u8"(توقيت) Y")->rightToLeft);
    EXPECT_FALSE (shaped (u8"(Y) توقيت")->rightToLeft);
    EXPECT_TRUE (shaped (u8"Y", sans (20.0f, false).withDirection (Direction::rightToLeft))->rightToLeft);
}

TEST (Shaping, everyScriptSampleResolvesInItsOwnFace)
{
    for (auto& s : birdsTextSamples::samples)
    {
        auto line = shaped (s.text, sans (20.0f, false).withLanguage (s.route));
        EXPECT_EQ (line->missingGlyphs, 0) << s.script;
        bool ownFace = false;
        for (auto& g : line->glyphs)
        {
            EXPECT_NE (g.glyph, 0u) << s.script;
            ownFace = ownFace || g.face->family() == s.family;
        }
        EXPECT_TRUE (ownFace) << s.script << " wants " << s.family;

        auto bold = shaped (s.text, sans (20.0f, true).withLanguage (s.route));
        EXPECT_EQ (bold->missingGlyphs, 0) << s.script << " bold";
    }
}

TEST (Shaping, boldIsWiderThanPlainAndSerifItalicIsItsOwnFace)
{
    EXPECT_GT (shaped ("Saturation", sans (20.0f, true))->width, shaped ("Saturation", sans (20.0f, false))->width);
    auto italic = shaped ("Ramphastos toco", serifItalic (20.0f));
    EXPECT_EQ (italic->glyphs.front().face->family(), "Noto Serif");
    EXPECT_NE (italic->glyphs.front().face->file(), shaped ("R")->glyphs.front().face->file());
}

TEST (Shaping, extraKerningSpacesLettersButNotArabicJoins)
{
    auto style = sans (20.0f, false);
    auto spaced = style.withExtraKerning (0.1f);
    EXPECT_NEAR (shaped ("Glide", spaced)->width - shaped ("Glide", style)->width, 5 * 0.1f * 20.0f, 0.01f);
    EXPECT_FLOAT_EQ (shaped (u8"سلام", spaced)->width, shaped (u8"سلام", style)->width);
}

// A caption's tracking would break the headstroke that Devanagari and its kin hang from, and the
// joins of Arabic, Syriac, N'Ko and Mongolian: in those scripts every glyph keeps the place shaping
// gave it. A Latin word inside such a caption is still spaced.
TEST (Shaping, connectedScriptsKeepEveryGlyphWhereShapingPutItUnderTheCaptionsTracking)
{
    const auto style = sans (18.0f, true);
    const auto tracked = style.withExtraKerning (0.08f); // the fader captions' tracking
    for (const char* text :
         { u8"आवाज़", u8"ध्वनि", u8"শব্দ", u8"ਆਵਾਜ਼", u8"અવાજ", u8"ଧ୍ୱନି", u8"སྒྲ་ཚད།", u8"صوت", u8"ܩܠܐ", u8"ߞߎߡߊ", u8"ᠳᠠᠭᠤ" })
    {
        const auto plain = shaped (text, style);
        const auto spaced = shaped (text, tracked);
        ASSERT_EQ (plain->glyphs.size(), spaced->glyphs.size()) << text;
        for (size_t i = 0; i < plain->glyphs.size(); ++i)
            EXPECT_FLOAT_EQ (spaced->glyphs[i].x, plain->glyphs[i].x) << text << " glyph " << i;
        EXPECT_FLOAT_EQ (spaced->width, plain->width) << text;
    }
    // The script decides, not the language: the Latin run of a mixed caption is spaced, its Devanagari not.
    const auto mixed = shaped (u8"MIDI आवाज़", tracked)->width - shaped (u8"MIDI आवाज़", style)->width;
    EXPECT_NEAR (mixed, 5 * 0.08f * 18.0f, 0.01f); // M, I, D, I and the space
}

TEST (Shaping, lineHeightIsTheStylesHeightWhateverTheScript)
{
    for (auto* text : { "Volume", u8"音量", u8"སྒྲ་ཚད།", u8"ध्वनि" })
    {
        auto line = shaped (text, sans (17.0f, false));
        EXPECT_FLOAT_EQ (line->height(), 17.0f);
    }
}

TEST (Shaping, theSameTextAndStyleComeFromTheCache)
{
    auto a = shapedLine ("Reverb", sans (13.0f, false));
    auto b = shapedLine ("Reverb", sans (13.0f, false));
    auto c = shapedLine ("Reverb", sans (13.0f, true));
    EXPECT_EQ (a.get(), b.get());
    EXPECT_NE (a.get(), c.get());
    clearLineCache();
    EXPECT_EQ (cachedLineCount(), 0u);
    EXPECT_NE (shapedLine ("Reverb", sans (13.0f, false)).get(), a.get());
}

TEST (Shaping, emptyTextHasNoGlyphsAndNoWidth)
{
    auto line = shapedLine ({}, sans (13.0f, false));
    EXPECT_TRUE (line->glyphs.empty());
    EXPECT_EQ (line->width, 0.0f);
    EXPECT_TRUE (line->outline().isEmpty());
}

TEST (Shaping, baseLettersOfEveryScriptStandAboutAsTallAsLatinCapitals)
{
    auto top = [] (const char* letter) { return -shaped (letter, sans (100.0f, false))->outline().getBounds().getY(); };
    auto capital = top ("H");
    for (auto* letter : { u8"क", u8"ক", u8"ཀ", u8"中", u8"ก", u8"ក", u8"ሀ", u8"ה", u8"ا", u8"ம", u8"ა", u8"ᐃ" })
    {
        EXPECT_GT (top (letter), capital * 0.75f) << letter;
        EXPECT_LT (top (letter), capital * 1.25f) << letter;
    }
}

TEST (Shaping, leftToRightWordsInsideARightToLeftParagraphKeepTheirOrder)
{
    // Arabic (clusters 0-3), space, "AB" (5-6), space, two Han characters (8-9): the Latin and Han
    // words nest at a deeper level and read left to right, side by side, left of the Arabic word.
    auto line = shaped (u8"سلام AB 中文");
    ASSERT_EQ (line->missingGlyphs, 0);
    ASSERT_TRUE (line->rightToLeft);
    const auto a = glyphOfCluster (*line, 5).x, b = glyphOfCluster (*line, 6).x;
    const auto zhong = glyphOfCluster (*line, 8).x, wen = glyphOfCluster (*line, 9).x;
    EXPECT_LT (a, b);
    EXPECT_LT (b, zhong);
    EXPECT_LT (zhong, wen);
    for (auto& g : line->glyphs)
    {
        if (g.cluster < 4)
        {
            EXPECT_GT (g.x, wen);
        }
    }
}

TEST (Shaping, aTabInARightToLeftParagraphSeparatesItsLeftToRightNeighbours)
{
    // A segment separator goes back to the paragraph's level, so the two Latin words on either
    // side of it are laid out as separate segments, the first one rightmost.
    auto line = shaped ("abc\tdef", sans (20.0f, false).withDirection (Direction::rightToLeft));
    ASSERT_TRUE (line->rightToLeft);
    EXPECT_GT (glyphOfCluster (*line, 0).x, glyphOfCluster (*line, 6).x);
    EXPECT_LT (glyphOfCluster (*line, 0).x, glyphOfCluster (*line, 2).x); // each word still reads left to right
    EXPECT_LT (glyphOfCluster (*line, 4).x, glyphOfCluster (*line, 6).x);
}

TEST (Shaping, trailingSpacesOfAnEmbeddingEndAtTheParagraphsOwnEnd)
{
    // A left-to-right embedding that runs to the end of a right-to-left line: its trailing spaces
    // belong to the paragraph, so they sit at its far (left) end, not after "abc".
    auto line = shaped (u8"\u202aabc  ", sans (20.0f, false).withDirection (Direction::rightToLeft));
    const auto a = glyphOfCluster (*line, 1).x;
    EXPECT_LT (glyphOfCluster (*line, 4).x, a);
    EXPECT_LT (glyphOfCluster (*line, 5).x, a);
}
