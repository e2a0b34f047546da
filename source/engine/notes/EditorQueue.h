#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace birdsEngine
{
// One note from the editor and when it was played.
struct GuiEvent
{
    juce::MidiMessage message;
    double time = 0.0; // milliseconds
};

// The editor's notes on their way to the audio thread: a lock-free single-producer, single-consumer
// queue of 256 slots (255 usable). A note that finds it full is lost, and the flag it raises tells
// the audio thread that no editor note count can be trusted any more.
//
// Threads: push, pending and overflowed on the message thread (the only producer); take, finish,
// takeOverflow and clear on the audio thread (the only consumer), or while it is stopped.
class EditorQueue
{
public:
    static constexpr int size = 256;

    // False, and the overflow flag raised, when the queue is full.
    bool push (const juce::MidiMessage& message, double time) noexcept;
    int pending() const noexcept { return fifo.getNumReady(); }
    bool overflowed() const noexcept { return overflow.load(); }

    // Every event waiting at the start of a block, each due at a frame in proportion to its timing:
    // the first at the block's start, the last at its end.
    class Batch
    {
    public:
        int size() const noexcept { return count; }
        const GuiEvent& operator[] (int k) const noexcept
        {
            return slots[(size_t) (k < size1 ? start1 + k : start2 + k - size1)];
        }
        // The frame event k is due at, never before `position` nor after the block's last frame.
        int due (int k, int position) const noexcept;
        // None of the events is applied (their slots are still freed by finish).
        void drop() noexcept { count = 0; }

    private:
        friend class EditorQueue;
        const std::array<GuiEvent, EditorQueue::size>& slots;
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        int count = 0;
        int lastFrame = 0;
        double firstTime = 0.0, scale = 0.0;

        explicit Batch (const std::array<GuiEvent, EditorQueue::size>& s) : slots (s) {}
    };

    Batch take (int frames) noexcept;
    // Frees the slots of a batch once its block is done.
    void finish (const Batch& batch) noexcept { fifo.finishedRead (batch.size1 + batch.size2); }
    // Whether a note was lost since the last call; clears the flag.
    bool takeOverflow() noexcept { return overflow.exchange (false); }
    // Empties the queue unread and clears the flag.
    void clear() noexcept;

private:
    juce::AbstractFifo fifo { size };
    std::array<GuiEvent, size> slots {};
    std::atomic<bool> overflow { false };
};
} // namespace birdsEngine
