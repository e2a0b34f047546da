#pragma once

// What every tool does with its command line before any work: --help prints the usage on standard
// output and succeeds; an option it does not know, or a missing or surplus argument, is refused with
// one line on standard error and exit status 2, and nothing is written.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <iostream>

namespace commandline
{
constexpr int exitFailure = 1; // a bad file or value
constexpr int exitUsage = 2;   // a command line the tool does not understand

// An option ("-o", "--help") rather than a path or a value; "-" alone is a name.
inline bool isOption (const juce::String& argument)
{
    return argument.length() > 1 && argument[0] == '-';
}

inline bool asksForHelp (const juce::String& argument)
{
    return argument == "--help" || argument == "-h";
}

inline bool asksForHelp (const juce::StringArray& arguments)
{
    return std::any_of (arguments.begin(), arguments.end(), [] (const juce::String& a) { return asksForHelp (a); });
}

// The answer to --help.
inline int showHelp (const char* usage)
{
    std::cout << usage;
    return 0;
}

// The one line that refuses a command line.
inline int refuse (const char* tool, const juce::String& why)
{
    std::cerr << tool << ": " << why << " (see " << tool << " --help)\n";
    return exitUsage;
}

inline juce::StringArray argumentsOf (int argc, char** argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    return arguments;
}
} // namespace commandline
