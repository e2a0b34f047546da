#pragma once

#include "engine/ParameterTable.h"

#include <array>
#include <vector>

// The factory presets: each a sound for one use, made of the thirteen controls alone, so that it
// leaves the bird as the user chose it. Named in the language of the host's parameter names, since
// a host's preset list is not localised. Every format's preset files are generated from this table.
struct FactoryPresets
{
    struct Setting
    {
        const char* id;
        float value;
    };

    struct Preset
    {
        const char* key;               // lower-case ASCII with hyphens: the preset's URI and file names
        const char* name;              // UTF-8, as hosts list it
        std::vector<Setting> settings; // a control not named here takes its default

        // Every control's value, in the parameter table's order.
        std::array<float, birdsEngine::ParameterTable::parameterCount> values() const;
    };

    static const std::vector<Preset>& all();
};
