#include "bank/BankDecoder.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>

namespace
{
// The test hold: how many more recordings the threads may begin, or -1 for no limit.
struct Hold
{
    std::mutex lock;
    std::condition_variable released;
    int allowance = -1;

    static Hold& get()
    {
        static Hold hold;
        return hold;
    }

    void passThrough (const std::atomic<bool>& stopping)
    {
        std::unique_lock<std::mutex> guard (lock);
        released.wait (guard, [&] { return allowance != 0 || stopping.load (std::memory_order_acquire); });
        if (allowance > 0)
            --allowance;
    }

    void wake()
    {
        {
            std::lock_guard<std::mutex> guard (lock);
        }
        released.notify_all();
    }

    void set (int newAllowance)
    {
        {
            std::lock_guard<std::mutex> guard (lock);
            allowance = newAllowance;
        }
        released.notify_all();
    }
};
} // namespace

BankDecoder::BankDecoder (std::unique_ptr<juce::ZipFile> archive, std::vector<BirdRecording>& bankRecordings,
                          std::vector<OpenedRecording> opened)
    : zip (std::move (archive)),
      recordings (bankRecordings),
      entries (std::move (opened)),
      states (new std::atomic<int>[entries.size()])
{
    for (size_t i = 0; i < entries.size(); ++i)
        states[i].store (waiting, std::memory_order_relaxed);
}

BankDecoder::~BankDecoder()
{
    stopping.store (true, std::memory_order_release);
    Hold::get().wake(); // held threads now see `stopping`
    std::lock_guard<std::mutex> guard (startLock);
    for (auto& thread : threads)
        thread.join();
}

void BankDecoder::start()
{
    std::lock_guard<std::mutex> guard (startLock);
    if (started.load (std::memory_order_relaxed) || stopping.load (std::memory_order_acquire))
        return;
    const int cores = (int) std::max (1u, std::thread::hardware_concurrency());
    const int count = std::min (cores, size());
    threads.reserve ((size_t) count);
    for (int t = 0; t < count; ++t)
        threads.emplace_back ([this] { run(); });
    started.store (true, std::memory_order_release);
}

void BankDecoder::prioritise (int index) noexcept
{
    if (index >= 0 && index < size())
        priority.store (index, std::memory_order_release);
}

int BankDecoder::claim() noexcept
{
    auto take = [this] (int index) {
        int expected = waiting;
        return states[(size_t) index].compare_exchange_strong (expected, claimed, std::memory_order_acq_rel);
    };
    if (const int asked = priority.exchange (-1, std::memory_order_acq_rel); asked >= 0 && take (asked))
        return asked;
    for (int next = cursor.fetch_add (1, std::memory_order_relaxed); next < size();
         next = cursor.fetch_add (1, std::memory_order_relaxed))
        if (take (next))
            return next;
    return -1;
}

void BankDecoder::run()
{
    juce::WavAudioFormat wav;
    juce::MemoryBlock bytes;
    while (! stopping.load (std::memory_order_acquire))
    {
        Hold::get().passThrough (stopping);
        const int index = claim();
        if (index < 0)
            return;
        decode (wav, bytes, index);
    }
}

void BankDecoder::decode (juce::WavAudioFormat& wav, juce::MemoryBlock& bytes, int index)
{
    const auto& entry = entries[(size_t) index];
    finish (index, decodeRecording (*zip, wav, entry.entryName, entry.frames, recordings[(size_t) index], bytes));
}

void BankDecoder::finish (int index, bool ok)
{
    if (ok)
    {
        recordings[(size_t) index].readiness.publish();
        ready.fetch_add (1, std::memory_order_acq_rel);
    }
    {
        // Under the lock, so that a waiter between its check and its wait cannot miss the signal.
        std::lock_guard<std::mutex> guard (doneLock);
        states[(size_t) index].store (ok ? decodedOk : failed, std::memory_order_release);
        done.fetch_add (1, std::memory_order_acq_rel);
    }
    doneSignal.notify_all();
}

void BankDecoder::waitFor (int index)
{
    if (index < 0 || index >= size())
        return;
    // A recording nobody has begun is decoded here, at once: the wait is one recording's decoding,
    // whether or not the threads run, and a short offline render decodes only what it plays.
    Hold::get().passThrough (stopping);
    if (int expected = waiting;
        states[(size_t) index].compare_exchange_strong (expected, claimed, std::memory_order_acq_rel))
    {
        juce::WavAudioFormat wav;
        juce::MemoryBlock bytes;
        decode (wav, bytes, index);
        return;
    }
    std::unique_lock<std::mutex> guard (doneLock);
    doneSignal.wait (guard, [&] { return isFinished (index); });
}

void BankDecoder::waitForAll()
{
    start();
    std::unique_lock<std::mutex> guard (doneLock);
    doneSignal.wait (guard, [&] { return done.load (std::memory_order_acquire) == size(); });
}

void BankDecoder::holdAfter (int recordings)
{
    Hold::get().set (std::max (recordings, 0));
}

void BankDecoder::letGoAll()
{
    Hold::get().set (-1);
}
