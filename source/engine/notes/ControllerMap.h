#pragma once

#include "engine/ParameterTable.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace birdsEngine
{
// Which parameter each MIDI controller stands in for: the controllers a musician has learned, over
// the table's fixed map. A learned controller takes its number from the fixed map (and from any
// other fader it was learned for); each row has at most one learned controller. Numbers 1 to 119
// but 32 (bank select's low byte) and 64 (the pedal) can be learned; the channel-mode messages never.
//
// Threads: the audio thread reads the map and, while a row waits for a controller, assigns the
// next one that arrives (`offer`); the message thread starts and cancels learning, forgets, and
// reads or restores the assignments. Every cell is an atomic, so neither side locks or allocates.
class ControllerMap
{
public:
    static constexpr int numberCount = 128;
    static constexpr int none = -1;

    ControllerMap() noexcept;

    static constexpr bool isLearnable (int number) noexcept
    {
        return number >= 1 && number <= 119 && number != 32 && number != 64;
    }

    // The row controller `number` moves, or none: its learned row, else the fixed map's.
    int rowFor (int number) const noexcept;

    // Audio thread: a controller arrived. While a row waits and the number can be learned, the
    // number is assigned to that row and the wait ends; true when that happened.
    bool offer (int number) noexcept;

    // Message thread.
    void learn (int row) noexcept; // the next learnable controller goes to `row`
    void cancelLearning() noexcept { waitingRow.store (none); }
    int learningRow() const noexcept { return waitingRow.load(); }
    void forget (int row) noexcept;                 // the row's learned controller goes back to the fixed map
    int learnedController (int row) const noexcept; // the row's learned controller, or none
    void assign (int number, int row) noexcept;     // learns `number` for `row` (nothing unless learnable)
    void forgetAll() noexcept;

private:
    std::array<std::atomic<std::int8_t>, numberCount> learned; // row, or none
    std::atomic<int> waitingRow { none };
};
} // namespace birdsEngine
