// Cost of the faders on the editor's timer and in its repaints: one fader painted at the window's
// default fader size (65 × 133) with a caption, still and with its wing raised, and one timer
// tick's `advance` over the thirteen idle faders, which must ask for no repaint.
#include "editor/BirdFader.h"
#include "editor/EditorLook.h"
#include "editor/Palette.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int faderWidth = 65, faderHeight = 133;
constexpr int faderCount = birdsEngine::ParameterTable::parameterCount;
constexpr double tickMs = 1000.0 / 30.0;

// Sees every repaint a fader asks for (a component hands each one to its cached image first).
struct RepaintCount : juce::CachedComponentImage
{
    int& count;
    explicit RepaintCount (int& total) : count (total) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return ++count, false; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++count, false; }
    void releaseResources() override {}
};

void prepare (BirdFader& fader, BirdsEditorLook& look, const juce::String& caption, bool rightToLeft = false)
{
    fader.setLookAndFeel (&look);
    fader.configure ("feedback", palette::lavender);
    fader.setRange (0.0, 1.0);
    fader.setValue (0.36, juce::dontSendNotification);
    fader.textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (v * 100.0)) + "%"; };
    fader.setSize (faderWidth, faderHeight);
    fader.setCopy (caption, "help", rightToLeft, {});
    fader.settle();
}

void paintFader (benchmark::State& state, const char* caption, bool fluttering, bool rightToLeft = false)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BirdsEditorLook look;
    BirdFader fader;
    prepare (fader, look, juce::String::fromUTF8 (caption), rightToLeft);
    if (fluttering)
    {
        fader.flutter();
        fader.advance (juce::Time::getMillisecondCounterHiRes() + 50.0);
    }
    juce::Image target (juce::Image::RGB, faderWidth, faderHeight, true, juce::SoftwareImageType());
    juce::Graphics g (target);
    fader.paint (g); // shapes and caches the caption and value text

    for (auto _ : state)
    {
        fader.paint (g);
        benchmark::ClobberMemory();
    }
    state.SetLabel (caption);
    fader.setLookAndFeel (nullptr);
}

void BM_faderPaint (benchmark::State& s)
{
    paintFader (s, "Feedback", false);
}
void BM_faderPaintTwoLineArabic (benchmark::State& s)
{
    paintFader (s, u8"التغذية الراجعة", false, true);
}
void BM_faderPaintWingRaised (benchmark::State& s)
{
    paintFader (s, "Feedback", true);
}

void BM_idleAdvanceOfThirteenFaders (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BirdsEditorLook look;
    std::array<BirdFader, faderCount> faders;
    int repaints = 0;
    for (auto& fader : faders)
    {
        prepare (fader, look, "Feedback");
        fader.setVisible (true);
        fader.setCachedComponentImage (new RepaintCount (repaints));
    }
    repaints = 0;

    auto now = juce::Time::getMillisecondCounterHiRes();
    for (auto _ : state)
    {
        now += tickMs;
        for (auto& fader : faders)
            fader.advance (now);
        benchmark::ClobberMemory();
    }
    state.counters["repaints"] = repaints;
    for (auto& fader : faders)
        fader.setLookAndFeel (nullptr);
}
} // namespace

BENCHMARK (BM_faderPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_faderPaintTwoLineArabic)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_faderPaintWingRaised)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_idleAdvanceOfThirteenFaders)->Unit (benchmark::kNanosecond);
