#include "engine/notes/EditorQueue.h"

#include <algorithm>
#include <cmath>

namespace birdsEngine
{
bool EditorQueue::push (const juce::MidiMessage& message, double time) noexcept
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToWrite (1, start1, size1, start2, size2);
    if (size1 + size2 == 0)
    {
        overflow.exchange (true);
        return false;
    }
    auto& slot = slots[(size_t) (size1 > 0 ? start1 : start2)];
    slot.message = message;
    slot.time = time;
    fifo.finishedWrite (1);
    return true;
}

EditorQueue::Batch EditorQueue::take (int frames) noexcept
{
    Batch batch (slots);
    fifo.prepareToRead (fifo.getNumReady(), batch.start1, batch.size1, batch.start2, batch.size2);
    batch.count = batch.size1 + batch.size2;
    batch.lastFrame = frames - 1;
    if (batch.count > 0)
        batch.firstTime = batch[0].time;
    // Events less than a microsecond apart are spread as if they were that far apart.
    if (batch.count >= 2)
        batch.scale = (frames - 1) / std::max (batch[batch.count - 1].time - batch.firstTime, 0.001);
    return batch;
}

int EditorQueue::Batch::due (int k, int position) const noexcept
{
    const double due = std::nearbyint (((*this)[k].time - firstTime) * scale);
    return (int) juce::jlimit ((double) position, (double) lastFrame, due);
}

void EditorQueue::clear() noexcept
{
    fifo.finishedRead (fifo.getNumReady());
    overflow.store (false);
}
} // namespace birdsEngine
