#pragma once

#include "text/FontFace.h"
#include "text/TextStyle.h"

#include <map>
#include <unordered_map>
#include <vector>

// The fonts behind every style: a primary family (sans-serif or serif) and an ordered list of
// fallback families that together cover every script of the interface languages, all resolved
// through fontconfig (so .ttc collections such as the CJK faces work). Faces are opened on first
// use and live until the module is unloaded.
//
// Threads: the instance is a function-local static created thread-safely; choosing and opening
// faces is done on the message thread only, as every cache of the text layer.
namespace birdsText
{
enum class CjkRegion
{
    simplified,
    traditional,
    hongKong,
    japanese,
    korean
};

// The regional CJK face a language route asks for ("ja" Japanese, "zh-Hant" Traditional …);
// `fallback` when the route names no CJK language.
CjkRegion cjkRegionFor (const juce::String& language, CjkRegion fallback);

class FontFallback
{
public:
    static FontFallback& get();

    // The face the style's own family resolves to (Noto Sans, or Noto Serif for the serif family).
    FontFace* primary (const Style& style);

    // The face that draws `c` of script `script` (a HarfBuzz script tag) in the style: the primary
    // family first, then the fallback families in order; Han, kana and Hangul go to the CJK face
    // of `region` first. Null only when no installed font has the character.
    FontFace* faceFor (juce::juce_wchar c, unsigned int script, const Style& style, CjkRegion region);

    // The fallback families in order, as resolved on this machine (for the review tool and tests).
    juce::StringArray fallbackFamilies() const;

    void clearOutlines();

    // Forgets which face draws which character (the faces stay open), as if no text had been
    // shaped yet: what a first switch to a language costs.
    void clearChoices();

private:
    FontFallback();

    FontFace* faceOf (const juce::String& family, bool bold, bool italic);
    FontFace* openFile (const juce::String& file, int index, const juce::String& family);
    FontFace* lastResort (juce::juce_wchar c, bool bold);

    std::vector<juce::String> families;
    std::map<juce::String, std::unique_ptr<FontFace>> openFaces; // by file and face index
    std::map<juce::String, FontFace*> byFamily;                  // by family, weight and slant
    std::unordered_map<unsigned long long, FontFace*> chosen;    // by character, weight, region, family
};
} // namespace birdsText
