#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// Which version of the instrument's state a saved state is, and the one place where an older state is
// brought up to this version's: one migration step per version, in order, in the table of
// BirdsStateVersion.cpp. A change to what the state holds raises `current` and adds the step that
// gives a state of the version before it the new content's value; the restore then reads only states
// of this version.
struct BirdsStateVersion
{
    // The root's attribute that carries the version. A state without it is of version 1.
    static constexpr const char* attribute = "stateVersion";

    // 1: the states written before they carried a version: the root "ZorvelBirds" with "uiLanguage",
    //    "birdID" and one PARAM per parameter. The oldest lack the eight controls added later.
    // 2: every parameter has its PARAM; the version is written, and a preset says its kind.
    static constexpr int current = 2;

    // The values a step gives what a state lacks: each parameter's identifier and default.
    using Defaults = std::vector<std::pair<juce::String, double>>;

    // The version a state says it has: 1 when it says none or nothing that is a plain positive integer.
    static int of (const juce::XmlElement& state);

    // Runs the steps from the state's version up to the current one and marks it current. A state of
    // a newer version is left as it is: the restore keeps what this version knows of it and drops the rest.
    static void migrate (juce::XmlElement& state, const Defaults& defaults);
};
