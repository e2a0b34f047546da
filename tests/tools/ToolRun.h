#pragma once

// Running a built program and collecting what it printed and how it ended.

#include <juce_core/juce_core.h>

namespace toolrun
{
struct Result
{
    int exitCode = -1;
    juce::String output; // standard output and standard error together
};

inline Result run (const juce::StringArray& command, int timeoutMs = 120000)
{
    Result result;
    juce::ChildProcess process;
    if (! process.start (command))
        return result;
    result.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish (timeoutMs))
        result.exitCode = (int) process.getExitCode();
    return result;
}

// The lines of the output, without empty ones.
inline juce::StringArray lines (const juce::String& output)
{
    auto all = juce::StringArray::fromLines (output);
    all.removeEmptyStrings();
    return all;
}
} // namespace toolrun
