#include "engine/notes/ControllerMap.h"

namespace birdsEngine
{
ControllerMap::ControllerMap() noexcept
{
    forgetAll();
}

int ControllerMap::rowFor (int number) const noexcept
{
    if (number < 0 || number >= numberCount)
        return none;
    const int row = learned[(size_t) number].load (std::memory_order_relaxed);
    return row != none ? row : ParameterTable::rowOfController (number);
}

bool ControllerMap::offer (int number) noexcept
{
    if (! isLearnable (number))
        return false;
    int row = waitingRow.load();
    if (row == none || ! waitingRow.compare_exchange_strong (row, none))
        return false;
    assign (number, row);
    return true;
}

void ControllerMap::learn (int row) noexcept
{
    if (row >= 0 && row < ParameterTable::parameterCount)
        waitingRow.store (row);
}

void ControllerMap::forget (int row) noexcept
{
    for (auto& cell : learned)
        if (cell.load() == row)
            cell.store (none);
}

int ControllerMap::learnedController (int row) const noexcept
{
    for (int number = 0; number < numberCount; ++number)
        if (learned[(size_t) number].load() == row)
            return number;
    return none;
}

void ControllerMap::assign (int number, int row) noexcept
{
    if (! isLearnable (number) || row < 0 || row >= ParameterTable::parameterCount)
        return;
    forget (row);
    learned[(size_t) number].store ((std::int8_t) row);
}

void ControllerMap::forgetAll() noexcept
{
    for (auto& cell : learned)
        cell.store (none);
    waitingRow.store (none);
}
} // namespace birdsEngine
