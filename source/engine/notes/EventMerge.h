#pragma once

#include "engine/notes/EditorQueue.h"

#include <algorithm>

namespace birdsEngine
{
// One block's host and editor events merged at their frames: render (from, to) for every stretch
// between events, and apply (message, fromEditor) for every event, in order. Host events come at
// their sample positions (one before the current frame at the current frame; one at or past the
// block's end never), host first where both fall on one frame; only whole channel messages are applied.
template <typename Render, typename Apply>
void mergeEvents (const juce::MidiBuffer& host, const EditorQueue::Batch& editor, int frames, Render&& render,
                  Apply&& apply)
{
    auto hostEvent = host.cbegin();
    const auto hostEnd = host.cend();
    int editorIndex = 0;
    int position = 0;
    for (;;)
    {
        const int hostNext = hostEvent != hostEnd ? juce::jlimit (position, frames, (*hostEvent).samplePosition)
                                                  : frames;
        const int editorNext = editorIndex < editor.size() ? editor.due (editorIndex, position) : frames;

        const int end = std::min (hostNext, editorNext);
        if (end > position)
        {
            render (position, end);
            position = end;
        }
        if (position == frames)
            return;

        if (hostNext == position)
        {
            const auto metadata = *hostEvent;
            ++hostEvent;
            const int size = metadata.numBytes;
            // Channel messages only, and only whole ones: a truncated message has no data bytes to read.
            if (size >= 1 && size <= 3 && metadata.data[0] < 0xf0
                && size >= juce::MidiMessage::getMessageLengthFromFirstByte (metadata.data[0]))
                apply (juce::MidiMessage (metadata.data, size, (double) metadata.samplePosition), false);
        }
        else
        {
            apply (editor[editorIndex].message, true);
            ++editorIndex;
        }
    }
}
} // namespace birdsEngine
