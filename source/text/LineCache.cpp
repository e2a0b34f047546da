#include "text/LineCache.h"

#include <unordered_map>

namespace birdsText
{
namespace
{
// Enough for every text of a few languages with their sizes; past it the cache starts afresh
// rather than tracking ages, since the editor reshapes only on a language switch.
constexpr size_t maximumLines = 4096;

struct Key
{
    juce::String text;
    Style style;

    bool operator== (const Key& other) const { return style == other.style && text == other.text; }
};

struct KeyHash
{
    size_t operator() (const Key& k) const noexcept { return (size_t) k.text.hashCode64() ^ (k.style.hash() * 31); }
};

std::unordered_map<Key, std::shared_ptr<const ShapedLine>, KeyHash>& lines()
{
    static std::unordered_map<Key, std::shared_ptr<const ShapedLine>, KeyHash> cache;
    return cache;
}
} // namespace

std::shared_ptr<const ShapedLine> shapedLine (const juce::String& paragraph, const Style& style)
{
    Key key { paragraph, style };
    auto& cache = lines();
    auto found = cache.find (key);
    if (found != cache.end())
        return found->second;
    if (cache.size() >= maximumLines)
        cache.clear();
    auto line = shapeLine (paragraph, style);
    cache.emplace (std::move (key), line);
    return line;
}

void clearLineCache()
{
    lines().clear();
    FontFallback::get().clearOutlines();
}

size_t cachedLineCount()
{
    return lines().size();
}
} // namespace birdsText
