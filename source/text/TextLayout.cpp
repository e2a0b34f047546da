#include "text/TextLayout.h"

#include <unordered_map>

namespace birdsText
{
namespace
{
constexpr juce::juce_wchar ellipsis = 0x2026;
constexpr size_t maximumLayouts = 2048;

bool isLineBreak (juce::juce_wchar c)
{
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029;
}

bool isCjk (juce::juce_wchar c)
{
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xffef)
           || (c >= 0x20000 && c <= 0x3ffff);
}

// Each paragraph's lines keep the direction the whole paragraph resolved to, so a wrapped or
// shortened line does not flip when its own first strong letter differs.
Style withParagraphDirection (const juce::String& paragraph, const Style& style)
{
    if (style.direction != Direction::automatic)
        return style;
    return style.withDirection (shapedLine (paragraph, style)->rightToLeft ? Direction::rightToLeft
                                                                           : Direction::leftToRight);
}

float lineX (float lineWidth, float boxWidth, juce::Justification justification)
{
    if (justification.testFlags (juce::Justification::right))
        return boxWidth - lineWidth;
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        return (boxWidth - lineWidth) * 0.5f;
    return 0;
}

// Characters that close what comes before them (closing brackets and quotes, stops, commas, colons,
// question and exclamation marks, the middle dot, iteration marks) in their ideographic, full-width
// and half-width forms: a line never begins with one, whatever break would put it there.
bool mayNotStartALine (juce::juce_wchar c)
{
    switch (c)
    {
    case 0x2019: // ’
    case 0x201d: // ”
    case 0x3001: // 、
    case 0x3002: // 。
    case 0x3005: // 々
    case 0x3009: // 〉
    case 0x300b: // 》
    case 0x300d: // 」
    case 0x300f: // 』
    case 0x3011: // 】
    case 0x3015: // 〕
    case 0x3017: // 〗
    case 0x3019: // 〙
    case 0x301b: // 〛
    case 0x301e: // 〞
    case 0x301f: // 〟
    case 0x303b: // 〻
    case 0x309d: // ゝ
    case 0x309e: // ゞ
    case 0x30fb: // ・
    case 0x30fd: // ヽ
    case 0x30fe: // ヾ
    case 0xfe50: // ﹐
    case 0xfe51: // ﹑
    case 0xfe52: // ﹒
    case 0xfe54: // ﹔
    case 0xfe55: // ﹕
    case 0xfe56: // ﹖
    case 0xfe57: // ﹗
    case 0xff01: // ！
    case 0xff09: // ）
    case 0xff0c: // ，
    case 0xff0e: // ．
    case 0xff1a: // ：
    case 0xff1b: // ；
    case 0xff1f: // ？
    case 0xff3d: // ］
    case 0xff5d: // ｝
    case 0xff60: // ｠
    case 0xff61: // ｡
    case 0xff63: // ｣
    case 0xff64: // ､
    case 0xff65: // ･
        return true;
    default:
        return false;
    }
}

// Candidate line ends: after a run of spaces, after a hyphen, a zero-width space or a Tibetan
// tsheg, and on both sides of a CJK character; never before a character that may not start a line.
// Positions are indices into the string.
std::vector<int> breakPositions (const juce::String& paragraph)
{
    std::vector<juce::juce_wchar> chars;
    for (auto p = paragraph.getCharPointer(); ! p.isEmpty();)
        chars.push_back (p.getAndAdvance());
    std::vector<int> breaks;
    auto n = (int) chars.size();
    for (int i = 1; i < n; ++i)
    {
        auto prev = chars[(size_t) i - 1], c = chars[(size_t) i];
        bool afterSpace = juce::CharacterFunctions::isWhitespace (prev) && ! juce::CharacterFunctions::isWhitespace (c);
        bool afterHyphen = (prev == '-' || prev == 0x2010 || prev == 0x200b || prev == 0x0f0b)
                           && ! juce::CharacterFunctions::isWhitespace (c);
        bool aroundCjk = (isCjk (prev) || isCjk (c)) && ! continuesCluster ((juce::uint32) c);
        if ((afterSpace || afterHyphen || aroundCjk) && ! mayNotStartALine (c))
            breaks.push_back (i);
    }
    breaks.push_back (n);
    return breaks;
}

} // namespace

// Greedy wrapping: each line takes as many candidate breaks as fit (at least one, so a word wider
// than the box stands alone and is squeezed later). Widths grow with the candidates, so the last
// fitting one is found by bisection; probes are shaped outside the cache.
std::vector<juce::Range<int>> wrapParagraph (const juce::String& paragraph, const Style& style, float maxWidth)
{
    std::vector<juce::Range<int>> lines;
    auto breaks = breakPositions (paragraph);
    int start = 0;
    size_t next = 0;
    auto fits = [&] (size_t k) {
        return shapeLine (paragraph.substring (start, breaks[k]).trimEnd(), style)->width <= maxWidth;
    };
    while (start < paragraph.length() && next < breaks.size())
    {
        auto best = next;
        for (size_t low = next + 1, high = breaks.size(); low < high;)
        {
            auto mid = (low + high) / 2;
            if (fits (mid))
            {
                best = mid;
                low = mid + 1;
            }
            else
            {
                high = mid;
            }
        }
        lines.push_back ({ start, breaks[best] });
        start = breaks[best];
        next = best + 1;
    }
    if (lines.empty())
        lines.push_back ({});
    return lines;
}

namespace
{
void place (TextBlock& block, std::shared_ptr<const ShapedLine> line, float scale, float boxWidth,
            juce::Justification justification, float lineHeight)
{
    PlacedLine placed;
    placed.horizontalScale = scale;
    auto width = line->width * scale;
    placed.x = lineX (width, boxWidth, justification);
    placed.baseline = block.height + line->ascent;
    placed.line = std::move (line);
    block.lines.push_back (std::move (placed));
    block.width = std::max (block.width, width);
    block.height += lineHeight;
}

struct FittedKey
{
    juce::String text;
    Style style;
    float width, height;
    int justification, maximumLines;
    float minimumHorizontalScale;

    bool operator== (const FittedKey& o) const
    {
        return width == o.width && height == o.height && justification == o.justification
               && maximumLines == o.maximumLines && minimumHorizontalScale == o.minimumHorizontalScale
               && style == o.style && text == o.text;
    }
};

struct KeyHash
{
    size_t operator() (const FittedKey& k) const noexcept
    {
        auto h = (size_t) k.text.hashCode64() ^ (k.style.hash() * 31);
        h ^= std::hash<float>() (k.width) * 131 + std::hash<float>() (k.height) * 137;
        return h ^ (size_t) (k.justification * 7919 + k.maximumLines * 104729)
               ^ std::hash<float>() (k.minimumHorizontalScale);
    }
};
} // namespace

juce::StringArray paragraphsOf (const juce::String& text)
{
    juce::StringArray out;
    juce::String current;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        if (! isLineBreak (c))
        {
            current += c;
            continue;
        }
        if (c == '\r' && *p == '\n')
            ++p;
        out.add (current);
        current.clear();
    }
    out.add (current);
    return out;
}

float textWidth (const juce::String& text, const Style& style)
{
    return shapedLine (paragraphsOf (text).joinIntoString (" "), style)->width;
}

juce::Rectangle<float> measure (const juce::String& text, const Style& style)
{
    return { textWidth (text, style), style.height };
}

TextBlock layoutLines (const juce::String& text, const Style& style, juce::Justification justification, float width)
{
    std::vector<std::shared_ptr<const ShapedLine>> shaped;
    float widest = 0;
    for (auto& p : paragraphsOf (text))
    {
        shaped.push_back (shapedLine (p, withParagraphDirection (p, style)));
        widest = std::max (widest, shaped.back()->width);
    }
    TextBlock block;
    for (auto& line : shaped)
        place (block, line, 1.0f, width > 0 ? width : widest, justification, style.height);
    return block;
}

TextBlock layoutWrapped (const juce::String& text, const Style& style, float maxWidth,
                         juce::Justification justification)
{
    std::vector<std::shared_ptr<const ShapedLine>> shaped;
    float widest = 0;
    for (auto& p : paragraphsOf (text))
    {
        auto lineStyle = withParagraphDirection (p, style);
        for (auto range : wrapParagraph (p, lineStyle, maxWidth))
        {
            shaped.push_back (shapedLine (p.substring (range.getStart(), range.getEnd()).trimEnd(), lineStyle));
            widest = std::max (widest, shaped.back()->width);
        }
    }
    TextBlock block;
    for (auto& line : shaped)
        place (block, line, 1.0f, widest, justification, style.height);
    return block;
}

std::shared_ptr<const ShapedLine> ellipsised (const juce::String& paragraph, const Style& style, float maxWidth)
{
    auto whole = shapedLine (paragraph, style);
    if (whole->width <= maxWidth)
        return whole;
    auto lineStyle = withParagraphDirection (paragraph, style);
    auto cut = [&] (int end) {
        return shapedLine (paragraph.substring (0, end).trimEnd() + juce::String::charToString (ellipsis), lineStyle);
    };

    // Largest prefix that fits, never cutting between a letter and its marks.
    int low = 0, high = paragraph.length() - 1;
    auto best = cut (0);
    while (low <= high)
    {
        int mid = (low + high) / 2;
        int end = mid;
        while (end > 0 && continuesCluster ((juce::uint32) paragraph[end]))
            --end;
        auto candidate = cut (end);
        if (candidate->width <= maxWidth)
        {
            best = candidate;
            low = mid + 1;
        }
        else
        {
            high = mid - 1;
        }
    }
    return best;
}

namespace
{
std::unordered_map<FittedKey, TextBlock, KeyHash>& fittedLayouts()
{
    static std::unordered_map<FittedKey, TextBlock, KeyHash> layouts;
    return layouts;
}
} // namespace

float verticalOffset (juce::Justification justification, float boxHeight, float blockHeight)
{
    if (justification.testFlags (juce::Justification::bottom))
        return boxHeight - blockHeight;
    if (justification.testFlags (juce::Justification::verticallyCentred))
        return (boxHeight - blockHeight) * 0.5f;
    return 0;
}

void clearTextCaches()
{
    fittedLayouts().clear();
    clearLineCache();
}

const TextBlock& layoutFitted (const juce::String& text, const Style& style, float width, float height,
                               juce::Justification justification, int maximumLines, float minimumHorizontalScale)
{
    auto& layouts = fittedLayouts();
    if (minimumHorizontalScale <= 0)
        minimumHorizontalScale = juce::Font::getDefaultMinimumHorizontalScaleFactor();

    FittedKey key { text, style, width, height, justification.getFlags(), maximumLines, minimumHorizontalScale };
    auto found = layouts.find (key);
    if (found != layouts.end())
        return found->second;
    if (layouts.size() >= maximumLayouts)
        layouts.clear();

    auto lineHeight = style.height;
    int usable = std::max (1, std::min (maximumLines, (int) std::floor (height / lineHeight + 0.01f)));
    auto paragraphs = paragraphsOf (text);
    paragraphs.trim();

    // Lines keep the direction of the paragraph they come from; when there are more than fit, the
    // last line takes all the rest of the text (and is squeezed or shortened below).
    struct Piece
    {
        int paragraph;
        juce::Range<int> range;
        Style style;
    };
    std::vector<Piece> pieces;
    if (usable == 1)
    {
        paragraphs = juce::StringArray (paragraphs.joinIntoString (" "));
        pieces.push_back ({ 0, { 0, paragraphs[0].length() }, withParagraphDirection (paragraphs[0], style) });
    }
    else
    {
        for (int i = 0; i < paragraphs.size(); ++i)
        {
            auto& p = paragraphs.getReference (i);
            auto paragraphStyle = withParagraphDirection (p, style);
            if (shapedLine (p, paragraphStyle)->width <= width)
                pieces.push_back ({ i, { 0, p.length() }, paragraphStyle });
            else
                for (auto range : wrapParagraph (p, paragraphStyle, width))
                    pieces.push_back ({ i, range, paragraphStyle });
        }
    }

    std::vector<std::pair<juce::String, Style>> lines;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        auto& piece = pieces[i];
        auto& p = paragraphs.getReference (piece.paragraph);
        if ((int) i + 1 < usable || i + 1 == pieces.size())
        {
            lines.emplace_back (p.substring (piece.range.getStart(), piece.range.getEnd()).trimEnd(), piece.style);
            continue;
        }
        juce::StringArray rest (p.substring (piece.range.getStart()).trimEnd());
        for (int k = piece.paragraph + 1; k < paragraphs.size(); ++k)
            rest.add (paragraphs[k]);
        lines.emplace_back (rest.joinIntoString (" "), piece.style);
        break;
    }

    TextBlock block;
    for (auto& [l, lineStyle] : lines)
    {
        auto line = shapedLine (l, lineStyle);
        float scale = 1.0f;
        if (line->width > width)
        {
            scale = line->width > 0 ? width / line->width : 1.0f;
            if (scale < minimumHorizontalScale)
            {
                scale = minimumHorizontalScale;
                line = ellipsised (l, lineStyle, width / minimumHorizontalScale);
                scale = line->width * minimumHorizontalScale > width && line->width > 0 ? width / line->width : scale;
            }
        }
        place (block, line, scale, width, justification, lineHeight);
    }

    auto top = verticalOffset (justification, height, block.height);
    for (auto& l : block.lines)
        l.baseline += top;

    return layouts.emplace (std::move (key), std::move (block)).first->second;
}
} // namespace birdsText
