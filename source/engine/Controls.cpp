#include "engine/Controls.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace birdsEngine
{
namespace
{
// A host can hand a parameter any float, NaN included; the chain only ever sees numbers in range,
// since a NaN echo time would index the echo line nowhere.
float usable (size_t row, float value) noexcept
{
    const auto& definition = ParameterTable::definitions[row];
    if (! std::isfinite (value))
        return definition.defaultValue;
    return std::clamp (value, definition.minimum, definition.maximum);
}
} // namespace

ParameterValues ParameterValues::defaults() noexcept
{
    ParameterValues values;
    for (size_t row = 0; row < values.rows.size(); ++row)
        values.rows[row] = ParameterTable::definitions[row].defaultValue;
    return values;
}

int speciesIndex (float raw) noexcept
{
    if (! (raw >= 0.0f && raw < (float) std::numeric_limits<int>::max()))
        return -1;
    return (int) std::nearbyint (raw);
}

bool Controls::read (const ParameterValues& values, bool force) noexcept
{
    bool changed = false;
    for (size_t row = 0; row < parameterValues.size(); ++row)
    {
        const float value = usable (row, values.rows[row]);
        if (force || value != parameterValues[row])
        {
            parameterValues[row] = value;
            controllerValues[row] = -1.0f;
            changed = true;
        }
    }
    return changed;
}
} // namespace birdsEngine
