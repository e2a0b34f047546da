// The audio thread must never allocate, free or lock. This program replaces the global allocation
// functions and interposes the mutex calls, and counts every one made on the test thread while a
// guard is armed around processBlock. It is a program of its own because the replacements are
// process-wide.

#include "support/MidiShorthand.h"
#include "support/ProcessorRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <new>
#include <pthread.h>

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
thread_local bool armed = false;
std::atomic<long> allocations { 0 };
std::atomic<long> frees { 0 };
std::atomic<long> locks { 0 };

inline void countAllocation() noexcept
{
    if (armed)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

inline void countFree (void* p) noexcept
{
    if (armed && p != nullptr)
        frees.fetch_add (1, std::memory_order_relaxed);
}

void* allocate (std::size_t size, std::size_t alignment = 0) noexcept
{
    countAllocation();
    if (size == 0)
        size = 1;
    return alignment > alignof (std::max_align_t) ? __libc_memalign (alignment, size) : __libc_malloc (size);
}

void release (void* p) noexcept
{
    countFree (p);
    __libc_free (p);
}

using LockFunction = int (*) (pthread_mutex_t*);
LockFunction nextLock = nullptr;
LockFunction nextTryLock = nullptr;

LockFunction resolve (const char* name)
{
    return reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, name));
}

// Counts made while the guard is armed: what processBlock did.
struct Counts
{
    long allocations = 0, frees = 0, locks = 0;
};

template <typename Body> Counts guarded (Body&& body)
{
    const long a = allocations.load(), f = frees.load(), l = locks.load();
    armed = true;
    body();
    armed = false;
    return { allocations.load() - a, frees.load() - f, locks.load() - l };
}
} // namespace

// Every form of the global allocation functions, so that no allocation escapes the count.
void* operator new (std::size_t size)
{
    if (void* p = allocate (size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size)
{
    if (void* p = allocate (size))
        return p;
    throw std::bad_alloc();
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate (size);
}
void* operator new (std::size_t size, std::align_val_t a)
{
    if (void* p = allocate (size, (std::size_t) a))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size, std::align_val_t a)
{
    if (void* p = allocate (size, (std::size_t) a))
        return p;
    throw std::bad_alloc();
}
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocate (size, (std::size_t) a);
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocate (size, (std::size_t) a);
}
void operator delete (void* p) noexcept
{
    release (p);
}
void operator delete[] (void* p) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    release (p);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept
{
    release (p);
}
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (p);
}
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    release (p);
}

// The C allocator too: the framework's containers allocate with malloc and realloc.
extern "C"
{
    void* malloc (size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }
    void* calloc (size_t n, size_t size)
    {
        countAllocation();
        return __libc_calloc (n, size);
    }
    void* realloc (void* p, size_t size)
    {
        countAllocation();
        return __libc_realloc (p, size);
    }
    void free (void* p)
    {
        countFree (p);
        __libc_free (p);
    }
    void* aligned_alloc (size_t alignment, size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }
    int posix_memalign (void** out, size_t alignment, size_t size)
    {
        countAllocation();
        *out = __libc_memalign (alignment, size);
        return *out != nullptr ? 0 : ENOMEM;
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        if (nextLock == nullptr)
            nextLock = resolve ("pthread_mutex_lock");
        if (armed)
            locks.fetch_add (1, std::memory_order_relaxed);
        return nextLock (mutex);
    }
    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        if (nextTryLock == nullptr)
            nextTryLock = resolve ("pthread_mutex_trylock");
        if (armed)
            locks.fetch_add (1, std::memory_order_relaxed);
        return nextTryLock (mutex);
    }
}

namespace
{
struct Processing
{
    explicit Processing (int channels) : out (channels, 8192) {}

    // Events are added outside the guard; the buffer keeps its storage when processBlock clears it.
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> out;
    Counts total;

    void block (testbanks::ProcessorRig& rig, int frames)
    {
        out.setSize (out.getNumChannels(), frames, false, false, true);
        const auto counts = guarded ([&] { rig.processor.processBlock (out, midi); });
        total.allocations += counts.allocations;
        total.frees += counts.frees;
        total.locks += counts.locks;
        midi.clear();
    }
};

void reserveMidi (juce::MidiBuffer& midi)
{
    midi.ensureSize (4096);
}

// Every path of the audio thread, block after block.
Counts driveEverything (int channels)
{
    using namespace testbanks;
    using namespace testmidi;
    ProcessorRig rig ({ floatEntry ("tone", sine (24000, 880.0, 48000.0, 0.8f)),
                        floatEntry ("low", sine (24000, 220.0, 24000.0, 0.8f), 24000.0) });
    Processing p (channels);
    reserveMidi (p.midi);

    p.block (rig, 512); // the first block after preparation

    // notes, more than there are voices: stealing; two on one key; pitch wheel; pedal
    for (int k = 0; k < 16; ++k)
        p.midi.addEvent (on (40 + k % 14, 1 + k % 3), k * 20);
    p.midi.addEvent (juce::MidiMessage::pitchWheel (1, 0), 300);
    p.midi.addEvent (juce::MidiMessage::pitchWheel (2, 16383), 301);
    p.midi.addEvent (cc (64, 127, 1), 310);
    p.block (rig, 512);
    p.midi.addEvent (off (40, 1), 0);
    p.midi.addEvent (off (41, 2), 5);
    p.midi.addEvent (off (40, 1), 6);
    p.midi.addEvent (cc (64, 0, 1), 100);
    p.midi.addEvent (juce::MidiMessage::noteOn (2, 44, (juce::uint8) 0), 120);
    for (const int number : { 1, 5, 7, 12, 13, 74 })
        p.midi.addEvent (cc (number, 100, 4), 200);
    p.block (rig, 512);

    // parameter changes, every effect on, reverb switched on
    for (const auto& [id, value] : { std::pair { "vowel", 0.9f },
                                     { "voice", 0.1f },
                                     { "drive", 0.7f },
                                     { "echo", 0.6f },
                                     { "feedback", 0.85f },
                                     { "space", 0.7f },
                                     { "vibrato", 0.8f },
                                     { "glide", 0.3f },
                                     { "tone", 0.4f },
                                     { "time", 0.3f },
                                     { "attack", 0.05f },
                                     { "release", 0.5f },
                                     { "gain", 0.9f },
                                     { "species", 1.0f } })
        rig.set (id, value);
    for (int k = 0; k < 8; ++k)
        p.midi.addEvent (on (50 + k), k * 60);
    p.block (rig, 480);
    p.block (rig, 1);
    p.block (rig, 8192);

    // editor notes through the queue, spread over the block
    rig.processor.getKeyboardState().noteOn (1, 70, 0.8f);
    rig.processor.previewNote (true);
    rig.processor.queueGui (on (72));
    p.block (rig, 256);
    rig.processor.getKeyboardState().noteOff (1, 70, 0.0f);
    rig.processor.previewNote (false);
    p.block (rig, 256);

    // the queue overflowing
    for (int k = 0; k < 300; ++k)
        rig.processor.queueGui (k % 2 == 0 ? on (60 + k % 12) : off (60 + k % 12));
    p.block (rig, 512);

    // reverb switched off, all-notes-off, all-sound-off, events at and past the block end
    rig.set ("space", 0.0f);
    p.midi.addEvent (cc (123, 0, 1), 10);
    p.midi.addEvent (cc (120, 0, 2), 20);
    p.midi.addEvent (on (61), 511);
    p.midi.addEvent (on (62), 512);
    p.midi.addEvent (on (63), 9000);
    p.block (rig, 512);
    const juce::uint8 clock[] { 0xf8 };
    p.midi.addEvent (clock, 1, 3);
    p.midi.addEvent (juce::MidiMessage::createSysExMessage (clock, 1), 4);
    p.block (rig, 512);

    for (int k = 0; k < 50; ++k) // a new note every block: constant stealing
    {
        p.midi.addEvent (on (30 + k % 60, 1 + k % 16), k % 64);
        p.block (rig, 64);
    }
    // the run really played: notes of both species, the overflow handled
    EXPECT_GT (rig.processor.notesStarted.load(), 60u);
    EXPECT_FALSE (rig.processor.getEngine().getEditorQueue().overflowed());
    EXPECT_GT (p.out.getMagnitude (0, 0, 64), 0.0f);
    return p.total;
}
} // namespace

TEST (RealtimeSafety, theGuardCountsAllocationsFreesAndLocksMadeWhileArmed)
{
    std::mutex mutex;
    const auto counts = guarded ([&] {
        auto* p = new int (3);
        delete p;
        void* raw = std::malloc (16);
        std::free (raw);
        std::lock_guard<std::mutex> lock (mutex);
        juce::CriticalSection section;
        const juce::ScopedLock scoped (section);
    });
    EXPECT_EQ (counts.allocations, 2);
    EXPECT_EQ (counts.frees, 2);
    EXPECT_EQ (counts.locks, 2);

    const auto quiet = guarded ([] {});
    EXPECT_EQ (quiet.allocations + quiet.frees + quiet.locks, 0);
}

TEST (RealtimeSafety, processBlockNeverAllocatesFreesOrLocksOnAnyPath)
{
    for (const int channels : { 2, 1 })
    {
        const auto counts = driveEverything (channels);
        EXPECT_EQ (counts.allocations, 0) << channels << " channels";
        EXPECT_EQ (counts.frees, 0) << channels << " channels";
        EXPECT_EQ (counts.locks, 0) << channels << " channels";
    }
}
