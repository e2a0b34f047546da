// Cost of the editor window's own work at its default size, 936 × 620: one full-window paint (the
// window alone, and with every part), and one timer tick with nothing playing and while a note
// plays, with the repaints each tick asks for as counters.
#include "editor/EditorProbe.h"
#include "processor/BirdsProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

bool noKeyIsDown (int)
{
    return false;
}

// The demo bank the build synthesises, beside the build's top folder (bench/editor/editor_bench).
juce::File demoBank()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getParentDirectory()
        .getParentDirectory()
        .getParentDirectory()
        .getChildFile (BirdBank::fileName);
}

// Counts the repaints the window and its parts ask for: each one passes the window's cached image.
struct RepaintCount : juce::CachedComponentImage
{
    int count = 0;
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return ++count, false; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++count, false; }
    void releaseResources() override {}
};

// A processor on the demo bank with its window at the default size, English texts, the toucan.
struct Window
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::TemporaryFile languageFile { ".txt" };
    std::unique_ptr<BirdsProcessor> processor;
    std::unique_ptr<BirdsEditor> editor;
    RepaintCount* repaints = nullptr;

    explicit Window (benchmark::State& state)
    {
        languageFile.getFile().replaceWithText ("en");
        auto bank = BirdBank::load (demoBank());
        if (bank == nullptr || bank->size() == 0)
        {
            state.SkipWithError ("no demo bank beside the build (build the ZorvelBirdsDemoBank target)");
            return;
        }
        processor = std::make_unique<BirdsProcessor> (languageFile.getFile(), bank);
        processor->prepareToPlay (sampleRate, blockSize);
        editor = std::make_unique<BirdsEditor> (*processor, noKeyIsDown);
        editor->setVisible (true);
        repaints = new RepaintCount();
        editor->setCachedComponentImage (repaints); // the editor owns it
    }

    ~Window()
    {
        editor.reset();
        if (processor != nullptr)
            processor->releaseResources();
    }

    // A note sounding through the processor, as the pad plays it; activity and the started-notes
    // count stay published for the ticks that follow.
    void play()
    {
        processor->getKeyboardState().noteOn (1, 60, 0.86f);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    }
};

void paintWindow (benchmark::State& state, bool withParts, bool playing)
{
    Window window (state);
    if (window.editor == nullptr)
        return;
    if (playing)
    {
        window.play();
        for (int i = 0; i < 10; ++i)
            BirdsEditorProbe::tick (*window.editor);
    }
    auto& editor = *window.editor;
    juce::Image target (juce::Image::RGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (target);
    editor.paintEntireComponent (g, true); // first paint: background, landscape and texts made once

    for (auto _ : state)
    {
        if (withParts)
            editor.paintEntireComponent (g, true);
        else
            editor.paint (g);
        benchmark::ClobberMemory();
    }
}

// The window's own drawing right after a host resized it by a pixel, when the background with its
// hatching is drawn again.
void paintAfterResize (benchmark::State& state)
{
    Window window (state);
    if (window.editor == nullptr)
        return;
    auto& editor = *window.editor;
    juce::Image target (juce::Image::RGB, editor.getWidth() + 1, editor.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (target);
    bool wider = false;
    for (auto _ : state)
    {
        wider = ! wider;
        editor.setSize (BirdsEditor::defaultWidth + (wider ? 1 : 0), BirdsEditor::defaultHeight);
        editor.paint (g);
        benchmark::ClobberMemory();
    }
}

void tick (benchmark::State& state, bool playing)
{
    Window window (state);
    if (window.editor == nullptr)
        return;
    if (playing)
        window.play();
    BirdsEditorProbe::tick (*window.editor);
    window.repaints->count = 0;
    std::int64_t ticks = 0;

    for (auto _ : state)
    {
        BirdsEditorProbe::tick (*window.editor);
        ++ticks;
    }
    state.counters["repaints per tick"] = (double) window.repaints->count / (double) std::max<std::int64_t> (ticks, 1);
}
} // namespace

static void BM_WindowPaintOwnDrawing (benchmark::State& state)
{
    paintWindow (state, false, false);
}
BENCHMARK (BM_WindowPaintOwnDrawing)->Unit (benchmark::kMicrosecond);

static void BM_WindowPaintOwnDrawingAfterResize (benchmark::State& state)
{
    paintAfterResize (state);
}
BENCHMARK (BM_WindowPaintOwnDrawingAfterResize)->Unit (benchmark::kMicrosecond);

static void BM_WindowPaintWithEveryPart (benchmark::State& state)
{
    paintWindow (state, true, false);
}
BENCHMARK (BM_WindowPaintWithEveryPart)->Unit (benchmark::kMicrosecond);

static void BM_WindowPaintWithEveryPartWhilePlaying (benchmark::State& state)
{
    paintWindow (state, true, true);
}
BENCHMARK (BM_WindowPaintWithEveryPartWhilePlaying)->Unit (benchmark::kMicrosecond);

static void BM_TimerTickIdle (benchmark::State& state)
{
    tick (state, false);
}
BENCHMARK (BM_TimerTickIdle)->Unit (benchmark::kMicrosecond);

static void BM_TimerTickWhilePlaying (benchmark::State& state)
{
    tick (state, true);
}
BENCHMARK (BM_TimerTickWhilePlaying)->Unit (benchmark::kMicrosecond);
