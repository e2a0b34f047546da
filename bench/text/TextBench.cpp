// Shaping and measuring all interface texts of a language cold (empty caches and no face chosen
// for any character yet, as on the first switch to that language; the font files stay open) and
// warm, and drawing one cached caption. Languages come from the shipped documents;
// "scripts" is a set of 32 texts in every script the interface uses.
#include "text/ScriptSamples.h"
#include "text/TextDrawing.h"

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace birdsText;

namespace
{
struct Text
{
    juce::String text;
    Style style;
};

const char* const captionKeys[] = { "language",        "species",        "sectionVoice",
                                    "sectionEnvelope", "sectionEffects", "sectionOutput" };

std::vector<Text> documentTexts (const juce::String& route, bool rightToLeft)
{
    std::vector<Text> texts;
    auto copy = juce::JSON::parse (
        juce::File (BIRDS_RESOURCES_DIR).getChildFile ("birds-copy.json").loadFileAsString());
    if (auto* object = copy[juce::Identifier (route)].getDynamicObject())
        for (auto& p : object->getProperties())
        {
            bool caption = false;
            for (auto* k : captionKeys)
                caption = caption || p.name.toString() == k;
            auto style = caption ? sans (11.5f, true).withExtraKerning (0.08f) : sans (13.0f, false);
            style = style.withLanguage (route);
            texts.push_back (
                { p.value.toString(), rightToLeft ? style.withDirection (Direction::rightToLeft) : style });
        }
    return texts;
}

std::vector<Text> sampleTexts()
{
    std::vector<Text> texts;
    for (auto& s : birdsTextSamples::samples)
        texts.push_back ({ juce::String::fromUTF8 (s.text), sans (13.0f, false).withLanguage (s.route) });
    return texts;
}

void forgetEverythingButOpenFaces()
{
    clearTextCaches();
    FontFallback::get().clearChoices();
}

float measureAll (const std::vector<Text>& texts)
{
    float total = 0;
    for (auto& t : texts)
        total += textWidth (t.text, t.style);
    return total;
}

void languageCold (benchmark::State& state, std::vector<Text> texts)
{
    measureAll (texts); // fonts opened once per process, as the editor's first paint does
    for (auto _ : state)
    {
        state.PauseTiming();
        forgetEverythingButOpenFaces();
        state.ResumeTiming();
        benchmark::DoNotOptimize (measureAll (texts));
    }
    state.counters["texts"] = (double) texts.size();
}

void languageWarm (benchmark::State& state, std::vector<Text> texts)
{
    measureAll (texts);
    for (auto _ : state)
        benchmark::DoNotOptimize (measureAll (texts));
    state.counters["texts"] = (double) texts.size();
}

// Shaping, laying out and drawing every text once from empty caches: the whole cost of
// re-labelling the editor.
void languageColdDrawn (benchmark::State& state, std::vector<Text> texts)
{
    juce::Image image (juce::Image::ARGB, 400, 40, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    measureAll (texts);
    for (auto _ : state)
    {
        state.PauseTiming();
        forgetEverythingButOpenFaces();
        state.ResumeTiming();
        for (auto& t : texts)
            drawFittedText (g, t.text, t.style, { 0, 0, 400, 40 }, juce::Justification::centredLeft, 2, 0.0f);
    }
    state.counters["texts"] = (double) texts.size();
}

void cachedCaptionDraw (benchmark::State& state, Text caption)
{
    juce::Image image (juce::Image::ARGB, 160, 24, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    juce::Rectangle<float> area (0, 0, 160, 24);
    drawFittedText (g, caption.text, caption.style, area, juce::Justification::centredLeft, 1);
    for (auto _ : state)
        drawFittedText (g, caption.text, caption.style, area, juce::Justification::centredLeft, 1);
}

void registerLanguage (const juce::String& name, const std::vector<Text>& texts)
{
    auto n = name.toStdString();
    benchmark::RegisterBenchmark (("LanguageCold/" + n).c_str(), languageCold, texts)->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark (("LanguageWarm/" + n).c_str(), languageWarm, texts)->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark (("LanguageColdDrawn/" + n).c_str(), languageColdDrawn, texts)
        ->Unit (benchmark::kMillisecond);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI gui;

    // The very first use opens the faces through fontconfig; it happens once per process.
    auto started = juce::Time::getMillisecondCounterHiRes();
    measureAll (sampleTexts());
    std::printf ("first use, opening the faces of every script: %.1f ms\n",
                 juce::Time::getMillisecondCounterHiRes() - started);
    struct Route
    {
        const char* route;
        bool rightToLeft;
    };
    for (auto r : { Route { "en", false }, Route { "es", false }, Route { "ar", true }, Route { "fa", true },
                    Route { "hi", false }, Route { "th", false }, Route { "bo", false }, Route { "ja", false },
                    Route { "zh-Hant", false }, Route { "km", false } })
    {
        auto texts = documentTexts (r.route, r.rightToLeft);
        if (texts.empty())
        {
            std::fprintf (stderr, "no interface texts for \"%s\" in birds-copy.json\n", r.route);
            return 1;
        }
        registerLanguage (r.route, texts);
    }
    registerLanguage ("scripts", sampleTexts());

    benchmark::RegisterBenchmark ("CachedCaptionDraw/Saturation", cachedCaptionDraw,
                                  Text { "Saturation", sans (11.5f, true).withExtraKerning (0.08f) })
        ->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark (
        "CachedCaptionDraw/Arabic", cachedCaptionDraw,
        Text { juce::String::fromUTF8 (u8"مستوى الصوت"),
               sans (11.5f, true).withExtraKerning (0.08f).withDirection (Direction::rightToLeft) })
        ->Unit (benchmark::kMicrosecond);

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
