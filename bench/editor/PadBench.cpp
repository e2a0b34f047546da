// Cost of one paint of the XY pad at the window's default pad size, idle and while played, in a
// left-to-right and a right-to-left language; and of the first paint after a language change.
#include "editor/ScenePad.h"
#include "language/BirdsLanguages.h"
#include "processor/BirdsProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int padWidth = 226, padHeight = 239; // the pad at the window's default size

bool noKeyDown (int)
{
    return false;
}

void paintPad (benchmark::State& state, const char* language, bool playing, bool newLanguageEachTime = false)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BirdsProcessor processor { juce::File::createTempFile ("pad-bench-language"),
                               std::make_shared<const BirdBank> (juce::File()) };
    BirdsScenePad pad (processor, noKeyDown);
    pad.setSize (padWidth, padHeight);
    pad.setCopy (BirdsLanguages::get().indexFor (language));
    if (playing)
        pad.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey));

    juce::Image target (juce::Image::ARGB, padWidth, padHeight, true, juce::SoftwareImageType());
    juce::Graphics g (target);
    pad.paintEntireComponent (g, false); // the first paint shapes and caches the texts

    const auto index = BirdsLanguages::get().indexFor (language);
    for (auto _ : state)
    {
        if (newLanguageEachTime)
            pad.setCopy (index);
        pad.paintEntireComponent (g, false);
        benchmark::ClobberMemory();
    }
    pad.release();
}

void BM_padIdle (benchmark::State& s)
{
    paintPad (s, "en", false);
}
void BM_padPlaying (benchmark::State& s)
{
    paintPad (s, "en", true);
}
void BM_padIdleRightToLeft (benchmark::State& s)
{
    paintPad (s, "ar", false);
}
void BM_padPlayingRightToLeft (benchmark::State& s)
{
    paintPad (s, "ar", true);
}
// The first paint after a language change (or a new size) also draws the backdrop.
void BM_padAfterLanguageChange (benchmark::State& s)
{
    paintPad (s, "en", false, true);
}
} // namespace

BENCHMARK (BM_padIdle)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_padPlaying)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_padIdleRightToLeft)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_padPlayingRightToLeft)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_padAfterLanguageChange)->Unit (benchmark::kMicrosecond);
