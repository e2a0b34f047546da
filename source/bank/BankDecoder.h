#pragma once

#include "bank/BankLoader.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Decodes an opened bank's recordings on threads of its own, one per core, the one asked for first
// ahead of the rest. Each recording is published (its readiness set) as soon as its audio and loop
// are complete, so a reader never waits for the whole bank, and the audio thread never waits at all:
// it only looks at the readiness flag.
class BankDecoder
{
public:
    // `recordings` belongs to the bank and outlives the decoder; it is never resized. `entries` says where
    // each one's audio is (their recordings already moved into `recordings`).
    // `archive` is the bank's archive, opened by the thread that opened the bank: the threads read
    // their entries through it, each with a stream of its own, so that none of them parses the
    // archive's directory again (which reads the time zone, not safely done by many threads at once).
    BankDecoder (std::unique_ptr<juce::ZipFile> archive, std::vector<BirdRecording>& recordings,
                 std::vector<OpenedRecording> entries);
    // Stops taking recordings and waits for those being decoded: at most one per thread.
    ~BankDecoder();

    // Starts the threads; later calls do nothing. Never on the audio thread.
    void start();
    // The recording to decode next. Lock-free: the audio thread may ask for the one a note needs.
    void prioritise (int index) noexcept;
    // Blocks until the recording is decoded or has failed, decoding it on the calling thread when no
    // thread has begun it. For preparation, offline rendering and tools, never the audio thread.
    void waitFor (int index);
    void waitForAll();

    bool hasStarted() const noexcept { return started.load (std::memory_order_acquire); }
    int decoded() const noexcept { return ready.load (std::memory_order_acquire); }
    int finished() const noexcept { return done.load (std::memory_order_acquire); }
    int size() const noexcept { return (int) entries.size(); }

    // For tests: the threads of every decoder begin at most `recordings` more recordings, then wait
    // until let go, so that a test sees a bank still loading whatever the machine's speed.
    static void holdAfter (int recordings);
    static void letGoAll();

private:
    enum State : int
    {
        waiting,
        claimed,
        decodedOk,
        failed
    };

    int claim() noexcept;
    void run();
    // Decodes a recording this thread has claimed, and publishes it.
    void decode (juce::WavAudioFormat& wav, juce::MemoryBlock& bytes, int index);
    void finish (int index, bool ok);
    bool isFinished (int index) const noexcept
    {
        return states[(size_t) index].load (std::memory_order_acquire) >= decodedOk;
    }

    const std::unique_ptr<juce::ZipFile> zip;
    std::vector<BirdRecording>& recordings;
    const std::vector<OpenedRecording> entries;
    const std::unique_ptr<std::atomic<int>[]> states; // a State per recording
    std::atomic<int> priority { -1 };
    std::atomic<int> cursor { 0 };
    std::atomic<int> ready { 0 };
    std::atomic<int> done { 0 };
    std::atomic<bool> started { false };
    std::atomic<bool> stopping { false };

    std::mutex startLock;
    std::vector<std::thread> threads;

    std::mutex doneLock;
    std::condition_variable doneSignal;
};
