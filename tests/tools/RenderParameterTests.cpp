// What `zorvel-render --set <id>=<value>` hands the plug-in: each row's minimum, default and maximum,
// set through the render tool's host and read back from the hosted plug-in as the plug-in itself
// states the value (its own text for the parameter), so that the tool's conversion to the host's
// normalised value is checked against the plug-in's conversion back.

#include "PluginHost.h"

#include "engine/ParameterTable.h"
#include "engine/ParameterText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Parameters = birdsEngine::ParameterTable;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
} // namespace

TEST (RenderParameters, everyRowsMinimumDefaultAndMaximumReachThePluginAsSet)
{
    juce::ScopedJuceInitialiser_GUI framework;
    render::PluginHost host (render::PluginFormat::vst3, juce::File (BIRDS_VST3_BUNDLE), sampleRate, blockSize);
    int checked = 0;
    for (const auto& row : Parameters::definitions)
        for (const auto& [which, value] :
             { std::pair { "minimum", row.minimum }, { "default", row.defaultValue }, { "maximum", row.maximum } })
        {
            host.setParameter (row.id, value);
            auto* parameter = render::PluginHost::findParameter (host.plugin(), render::PluginFormat::vst3, row.id);
            ASSERT_NE (parameter, nullptr) << row.id;
            // The plug-in's text is the editor's ("45 ms", "1,50 s", "80%"), read back by the same table.
            const auto text = parameter->getText (parameter->getValue(), 64);
            const auto reached = birdsEngine::valueFromText (row.unit, text);
            ASSERT_TRUE (reached.has_value()) << row.id << ": \"" << text << "\"";
            EXPECT_NEAR (*reached, value, 1.0e-3 * (row.maximum - row.minimum))
                << "--set " << row.id << "=" << value << " (its " << which << ") reached the plug-in as " << text;
            ++checked;
        }
    EXPECT_EQ (checked, 3 * Parameters::parameterCount);
}
