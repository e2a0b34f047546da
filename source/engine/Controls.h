#pragma once

#include "engine/ParameterTable.h"

#include <array>
#include <cstddef>

namespace birdsEngine
{
// One reading of every parameter as the host left it: the species choice's raw value (an index as
// a float) and each row's raw value, unchecked. The shell takes one at the start of every block.
struct ParameterValues
{
    float species = 0.0f;
    std::array<float, ParameterTable::parameterCount> rows {};

    // Every row at its default, the first species.
    static ParameterValues defaults() noexcept;
};

// The species index a raw choice value names: the nearest integer (ties to even), or -1 for a value
// that names no recording at all (not a number, negative, beyond any bank).
int speciesIndex (float raw) noexcept;

// The values the engine plays with: the last reading of each float parameter, overridden by a MIDI
// controller until that parameter next changes.
class Controls
{
public:
    Controls() noexcept { controllerValues.fill (-1.0f); }

    // Takes a reading. Forced, every row is taken and every controller dropped; otherwise only rows
    // whose value changed, and only their controllers. True when the engine must map the controls anew.
    bool read (const ParameterValues& values, bool force) noexcept;

    // The controller's value where one is set, else the parameter's.
    float effective (int row) const noexcept
    {
        const float controller = controllerValues[(std::size_t) row];
        return controller >= 0.0f ? controller : parameterValues[(std::size_t) row];
    }

    // A row's controller value; negative when none is set.
    float controller (int row) const noexcept { return controllerValues[(std::size_t) row]; }
    void setController (int row, float value) noexcept { controllerValues[(std::size_t) row] = value; }
    void clearControllers() noexcept { controllerValues.fill (-1.0f); }

private:
    std::array<float, ParameterTable::parameterCount> parameterValues {};
    std::array<float, ParameterTable::parameterCount> controllerValues {};
};
} // namespace birdsEngine
