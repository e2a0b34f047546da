// Cost of one repaint of the bird scene: pose, mesh build, rasterising, then the frame composed from
// the cached landscape, the ground shadow and the stretched bird, and its blit to the view, at the
// editor's default stage size and at the largest render size.
#include "scene/BirdScene.h"

#include <benchmark/benchmark.h>

namespace
{

struct BenchScene : BirdScene
{
    using BirdScene::advanceMotion;
};

constexpr float tick = 1.0f / 30.0f;

struct Stage
{
    int width;
    int height;
};

constexpr Stage defaultStage { 668, 277 };  // the editor's scene at its default window size
constexpr Stage largestRender { 920, 650 }; // renders at the 920 x 650 cap

void paintScene (benchmark::State& state, Stage stage, const char* species, bool singing, bool birdOnly)
{
    juce::ScopedJuceInitialiser_GUI gui;
    BenchScene scene;
    scene.setSize (stage.width, stage.height);
    scene.setSpecies (species, "");
    juce::Image target (juce::Image::RGB, stage.width, stage.height, true, juce::SoftwareImageType());
    juce::Graphics g (target);
    for (int i = 0; i < 30; ++i)
        scene.advanceMotion (tick, singing ? 1.0f : 0.0f, 0);
    scene.paint (g); // first paint draws the landscape once

    for (auto _ : state)
    {
        scene.advanceMotion (tick, singing ? 1.0f : 0.0f, 0);
        if (birdOnly)
            scene.renderBird();
        else
            scene.paint (g);
        benchmark::ClobberMemory();
    }
    state.SetLabel (species);
}

void BM_defaultStageSinging (benchmark::State& s)
{
    paintScene (s, defaultStage, "Turdus migratorius", true, false);
}
void BM_defaultStagePeafowl (benchmark::State& s)
{
    paintScene (s, defaultStage, "Pavo cristatus", true, false);
}
void BM_largestSinging (benchmark::State& s)
{
    paintScene (s, largestRender, "Turdus migratorius", true, false);
}
void BM_largestPeafowl (benchmark::State& s)
{
    paintScene (s, largestRender, "Pavo cristatus", true, false);
}
void BM_largestSwanBirdOnly (benchmark::State& s)
{
    paintScene (s, largestRender, "Cygnus olor", true, true);
}
void BM_largestSwan (benchmark::State& s)
{
    paintScene (s, largestRender, "Cygnus olor", true, false);
}
void BM_defaultStageSilent (benchmark::State& s)
{
    paintScene (s, defaultStage, "Turdus migratorius", false, false);
}
void BM_largestSilent (benchmark::State& s)
{
    paintScene (s, largestRender, "Turdus migratorius", false, false);
}
void BM_largestWaderSilent (benchmark::State& s)
{
    paintScene (s, largestRender, "Phoenicopterus ruber", false, false); // full shadow and ripple ring
}

} // namespace

BENCHMARK (BM_defaultStageSinging)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_defaultStagePeafowl)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_largestSinging)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_largestPeafowl)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_largestSwan)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_largestSwanBirdOnly)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_defaultStageSilent)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_largestSilent)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_largestWaderSilent)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
