#pragma once

// Explaining a bank the way the plug-in sees it. The plug-in stays silent about a bad bank and
// simply loads nothing; this names every entry that would make it do so, and why.

#include <juce_core/juce_core.h>

#include <vector>

namespace banktool
{
struct Finding
{
    bool fatal; // true: the plug-in loads the whole bank empty because of it
    juce::String text;
};

struct CheckReport
{
    std::vector<Finding> findings;
    int recordings = 0; // what the plug-in loads: every catalogue entry, or 0
};

// Reads every entry, one at a time, by the rules the plug-in loads a bank by, and names each fault.
CheckReport checkBank (const juce::File& bank);

// Whether the file starts as a ZIP archive does.
bool isZipFile (const juce::File& file);
} // namespace banktool
