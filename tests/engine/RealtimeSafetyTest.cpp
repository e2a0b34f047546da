// The audio thread must never allocate, free, lock or wait. This program replaces the global
// allocation functions and interposes every blocking primitive of the thread library (mutexes,
// read-write locks, spin locks, semaphores, condition variables, futex system calls and sleeps), and
// counts every one made on the test thread while a guard is armed around processBlock. It is a
// program of its own because the replacements are process-wide.

#include "bank/BankDecoder.h"
#include "support/MidiShorthand.h"
#include "support/ProcessorRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <functional>
#include <linux/futex.h>
#include <mutex>
#include <new>
#include <pthread.h>
#include <semaphore.h>
#include <shared_mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

// The C library's own allocator under its internal names. The replacements below forward to these,
// because calling malloc or free from inside them would come straight back to the replacement.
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
// One flag per thread, so work on other threads, such as decoding, goes uncounted even while the
// test thread is armed. The constant initialiser matters: malloc reads this flag, so it must not
// need any set-up on first use.
thread_local bool armed = false;
// Running totals for the whole process, which are not reset; guarded() works with differences.
// Relaxed increments are enough because no other data is published through them.
std::atomic<long> allocations { 0 };
std::atomic<long> frees { 0 };
std::atomic<long> waits { 0 }; // locks taken or tried, waits and sleeps

inline void countAllocation() noexcept
{
    if (armed)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

// Freeing a null pointer does nothing, so it is not counted.
inline void countFree (void* p) noexcept
{
    if (armed && p != nullptr)
        frees.fetch_add (1, std::memory_order_relaxed);
}

// Shared by the forms of operator new. It goes to the C library directly and not through the
// malloc below, so one new counts once and not twice. Returns null on failure and leaves it to the
// caller to throw.
void* allocate (std::size_t size, std::size_t alignment = 0) noexcept
{
    countAllocation();
    if (size == 0)
        size = 1;
    // malloc already aligns for std::max_align_t, so only stricter requests need memalign; the
    // default of 0 goes to malloc.
    return alignment > alignof (std::max_align_t) ? __libc_memalign (alignment, size) : __libc_malloc (size);
}

// Takes blocks from either branch of allocate(), since the C library's free accepts memalign
// blocks as well as malloc ones.
void release (void* p) noexcept
{
    countFree (p);
    __libc_free (p);
}

inline void countWait() noexcept
{
    if (armed)
        waits.fetch_add (1, std::memory_order_relaxed);
}

// The thread library's own entry point behind an interposed one, looked up once. Condition
// variables have an older ABI beside the current one, so theirs are asked for by version.
template <typename Function> Function next (Function& slot, const char* name, const char* version = nullptr)
{
    // RTLD_NEXT asks for the next definition after this program's own; a plain lookup could find
    // the interposed function, which would then call itself. The slot is a static of the calling
    // function, so each primitive pays for the lookup on its first call only, and that call may
    // well fall inside an armed stretch.
    if (slot == nullptr)
        slot = reinterpret_cast<Function> (version != nullptr ? dlvsym (RTLD_NEXT, name, version)
                                                              : dlsym (RTLD_NEXT, name));
    return slot;
}

// Counts made while the guard is armed: what processBlock did.
struct Counts
{
    long allocations = 0, frees = 0, waits = 0;
};

// Runs the body on the calling thread and returns what was counted meanwhile. The totals are read
// before arming and again after disarming, so the result is a difference: totals of 5 before and 7
// after give 2. Calls must not be nested, because the inner one would disarm the outer on its way
// out.
template <typename Body> Counts guarded (Body&& body)
{
    const long a = allocations.load(), f = frees.load(), w = waits.load();
    armed = true;
    body();
    armed = false;
    return { allocations.load() - a, frees.load() - f, waits.load() - w };
}
} // namespace

// Every form of the global allocation functions, so that no allocation escapes the count.
void* operator new (std::size_t size)
{
    // allocate() reports failure as null, which the throwing forms must turn into std::bad_alloc;
    // the nothrow forms hand the null on as it is.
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
// The aligned forms are chosen by the compiler for types aligned more strictly than plain new
// guarantees. Without them such allocations would bypass allocate() and its alignment branch.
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
// The forms of operator delete all end in release(). Size and alignment are dropped, as the C
// library's free needs neither to find the extent of a block.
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
    // Counts as one allocation whatever it turns out to do, growing in place included, and adds
    // nothing to the frees even when the old block is given up.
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
    // Reports failure through its return value and not through errno: 0 for success, ENOMEM when
    // no block was had.
    int posix_memalign (void** out, size_t alignment, size_t size)
    {
        countAllocation();
        *out = __libc_memalign (alignment, size);
        return *out != nullptr ? 0 : ENOMEM;
    }
}

// Each blocking primitive counts once per call and forwards to the library's own.
#define BIRDS_COUNTED_WAIT_OF_VERSION(name, version, parameters, arguments)                                            \
    extern "C" int name parameters                                                                                     \
    {                                                                                                                  \
        static int (*following) parameters = nullptr;                                                                  \
        countWait();                                                                                                   \
        return next (following, #name, version) arguments;                                                             \
    }
// For primitives with a single ABI: the null version makes next() use dlsym in place of dlvsym.
#define BIRDS_COUNTED_WAIT(name, parameters, arguments)                                                                \
    BIRDS_COUNTED_WAIT_OF_VERSION (name, nullptr, parameters, arguments)

// The parameter and argument lists are in parentheses so that their commas do not split them into
// further macro arguments. The try and timed forms are on the list too: a lock attempted on the
// audio thread counts even if it would not have blocked.
BIRDS_COUNTED_WAIT (pthread_mutex_lock, (pthread_mutex_t * m), (m))
BIRDS_COUNTED_WAIT (pthread_mutex_trylock, (pthread_mutex_t * m), (m))
BIRDS_COUNTED_WAIT (pthread_mutex_timedlock, (pthread_mutex_t * m, const timespec* t), (m, t))
BIRDS_COUNTED_WAIT (pthread_mutex_clocklock, (pthread_mutex_t * m, clockid_t c, const timespec* t), (m, c, t))
BIRDS_COUNTED_WAIT (pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
BIRDS_COUNTED_WAIT (pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
BIRDS_COUNTED_WAIT (pthread_rwlock_tryrdlock, (pthread_rwlock_t * l), (l))
BIRDS_COUNTED_WAIT (pthread_rwlock_trywrlock, (pthread_rwlock_t * l), (l))
BIRDS_COUNTED_WAIT (pthread_rwlock_timedrdlock, (pthread_rwlock_t * l, const timespec* t), (l, t))
BIRDS_COUNTED_WAIT (pthread_rwlock_timedwrlock, (pthread_rwlock_t * l, const timespec* t), (l, t))
BIRDS_COUNTED_WAIT (pthread_rwlock_clockrdlock, (pthread_rwlock_t * l, clockid_t c, const timespec* t), (l, c, t))
BIRDS_COUNTED_WAIT (pthread_rwlock_clockwrlock, (pthread_rwlock_t * l, clockid_t c, const timespec* t), (l, c, t))
BIRDS_COUNTED_WAIT (pthread_spin_lock, (pthread_spinlock_t * l), (l))
BIRDS_COUNTED_WAIT (pthread_spin_trylock, (pthread_spinlock_t * l), (l))
BIRDS_COUNTED_WAIT (sem_wait, (sem_t * s), (s))
BIRDS_COUNTED_WAIT (sem_trywait, (sem_t * s), (s))
BIRDS_COUNTED_WAIT (sem_timedwait, (sem_t * s, const timespec* t), (s, t))
BIRDS_COUNTED_WAIT (sem_clockwait, (sem_t * s, clockid_t c, const timespec* t), (s, c, t))
BIRDS_COUNTED_WAIT_OF_VERSION (pthread_cond_wait, "GLIBC_2.3.2", (pthread_cond_t * v, pthread_mutex_t* m), (v, m))
BIRDS_COUNTED_WAIT_OF_VERSION (pthread_cond_timedwait, "GLIBC_2.3.2",
                               (pthread_cond_t * v, pthread_mutex_t* m, const timespec* t), (v, m, t))
BIRDS_COUNTED_WAIT (pthread_cond_clockwait, (pthread_cond_t * v, pthread_mutex_t* m, clockid_t c, const timespec* t),
                    (v, m, c, t))
BIRDS_COUNTED_WAIT (nanosleep, (const timespec* t, timespec* left), (t, left))
BIRDS_COUNTED_WAIT (clock_nanosleep, (clockid_t c, int flags, const timespec* t, timespec* left), (c, flags, t, left))
BIRDS_COUNTED_WAIT (usleep, (useconds_t u), (u))

// Futex calls made through syscall(), as the C++ library's atomic waits and semaphores make them.
extern "C" long syscall (long number, ...)
{
    static long (*following) (long, ...) = nullptr;
    va_list list;
    va_start (list, number);
    // How many arguments the caller passed cannot be known here, so six are read and passed on,
    // the most a Linux system call takes; the kernel ignores those that the call in question does
    // not use.
    long a[6];
    for (auto& argument : a)
        argument = va_arg (list, long);
    va_end (list);
    // Other system calls are forwarded uncounted. The futex operation is not looked at, so a wake
    // counts just as a wait does.
    if (number == SYS_futex)
        countWait();
    return next (following, "syscall") (number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

namespace
{
// The buffers and the sum of counts for one run of blocks. Everything but processBlock itself
// happens outside the guard, so what the test does to prepare a block is not charged to the
// processor.
struct Processing
{
    // 8192 frames is the largest block driven below, so its storage is there from the start.
    explicit Processing (int channels) : out (channels, 8192) {}

    // Events are added outside the guard; the buffer keeps its storage when processBlock clears it.
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> out;
    Counts total;

    void block (testbanks::ProcessorRig& rig, int frames)
    {
        // The last argument, avoidReallocating, keeps the storage when a block is shorter than the
        // one before, so block sizes can go from 512 to 1 to 8192 within the same memory.
        out.setSize (out.getNumChannels(), frames, false, false, true);
        const auto counts = guarded ([&] { rig.processor.processBlock (out, midi); });
        total.allocations += counts.allocations;
        total.frees += counts.frees;
        total.waits += counts.waits;
        // Leaves the buffer empty for the next block whatever processBlock did with the events, so
        // none is played twice.
        midi.clear();
    }
};

// Makes room for 4096 bytes of events in advance, so that the buffer need not grow under the guard
// as long as its contents stay below that.
void reserveMidi (juce::MidiBuffer& midi)
{
    midi.ensureSize (4096);
}

// Every path of the audio thread, block after block.
Counts driveEverything (int channels)
{
    using namespace testbanks;
    using namespace testmidi;
    // Two entries, so that the change of "species" further down has somewhere to go.
    ProcessorRig rig ({ floatEntry ("tone", sine (24000, 880.0, 48000.0, 0.8f)),
                        floatEntry ("low", sine (24000, 220.0, 24000.0, 0.8f), 24000.0) });
    Processing p (channels);
    reserveMidi (p.midi);

    p.block (rig, 512); // the first block after preparation

    // notes, more than there are voices: stealing; two on one key; pitch wheel; pedal
    for (int k = 0; k < 16; ++k)
        p.midi.addEvent (on (40 + k % 14, 1 + k % 3), k * 20);
    // The two ends of the 14-bit pitch wheel range, on two of the channels that hold notes. The
    // first falls on sample 300, the same as the last note of the loop above (15 * 20).
    p.midi.addEvent (juce::MidiMessage::pitchWheel (1, 0), 300);
    p.midi.addEvent (juce::MidiMessage::pitchWheel (2, 16383), 301);
    p.midi.addEvent (cc (64, 127, 1), 310);
    p.block (rig, 512);
    // Key 40 on channel 1 is let go while that channel's pedal is down, key 41 on channel 2 where
    // no pedal is held. The second release of key 40 finds it already let go, and the pedal comes
    // up only at sample 100.
    p.midi.addEvent (off (40, 1), 0);
    p.midi.addEvent (off (41, 2), 5);
    p.midi.addEvent (off (40, 1), 6);
    p.midi.addEvent (cc (64, 0, 1), 100);
    // A note-on with velocity 0 is a note-off by the MIDI standard. Key 44 on channel 2 was
    // started by k = 4 in the loop above.
    p.midi.addEvent (juce::MidiMessage::noteOn (2, 44, (juce::uint8) 0), 120);
    // The five controllers of the fixed map, and 74, which is not in it.
    for (const int number : { 1, 5, 7, 12, 13, 74 })
        p.midi.addEvent (cc (number, 100, 4), 200);
    p.block (rig, 512);

    // a controller learned while playing (set up on the message thread), then moving its parameter,
    // and one learned over the fixed map's CC 7
    rig.processor.learnController (BirdsProcessor::timeRow);
    // Two different values within one block, so that learning the controller and the move that
    // follows it both fall under the guard.
    p.midi.addEvent (cc (21, 64, 2), 10);
    p.midi.addEvent (cc (21, 90, 2), 40);
    p.block (rig, 512);
    rig.processor.learnController (BirdsProcessor::releaseRow);
    p.midi.addEvent (cc (7, 30, 1), 10);
    p.midi.addEvent (cc (7, 60, 1), 50);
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
    // Eight notes 60 samples apart, the last at 420, so that they all start within the 480 frames
    // of the next block, after the parameters above have jumped.
    for (int k = 0; k < 8; ++k)
        p.midi.addEvent (on (50 + k), k * 60);
    p.block (rig, 480);
    // The shortest block there can be, straight before one that fills the whole buffer.
    p.block (rig, 1);
    p.block (rig, 8192);

    // editor notes through the queue, spread over the block
    rig.processor.getKeyboardState().noteOn (1, 70, 0.8f);
    rig.processor.previewNote (true);
    // These notes reach the processor by ways other than the block's MIDI buffer. They are sent
    // unguarded, as an editor would send them; taking them up inside processBlock is what gets
    // counted.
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
    // CC 123 is all notes off and CC 120 all sound off, sent to different channels.
    p.midi.addEvent (cc (123, 0, 1), 10);
    p.midi.addEvent (cc (120, 0, 2), 20);
    // In a block of 512 frames sample 511 is the last, 512 the first one past the end, and 9000
    // lies beyond even the 8192 frames the buffer has room for.
    p.midi.addEvent (on (61), 511);
    p.midi.addEvent (on (62), 512);
    p.midi.addEvent (on (63), 9000);
    p.block (rig, 512);
    // 0xf8 is the one-byte MIDI timing clock. It is sent bare and then wrapped as a system
    // exclusive message, so the processor meets events that are neither notes nor controllers.
    const juce::uint8 clock[] { 0xf8 };
    p.midi.addEvent (clock, 1, 3);
    p.midi.addEvent (juce::MidiMessage::createSysExMessage (clock, 1), 4);
    p.block (rig, 512);

    for (int k = 0; k < 50; ++k) // a new note every block: constant stealing
    {
        // Keys run from 30 to 79, channels go round 1 to 16, and the offsets, 0 to 49, stay inside
        // the 64 frames. No note-off is sent, so the voices fill up and stay in demand.
        p.midi.addEvent (on (30 + k % 60, 1 + k % 16), k % 64);
        p.block (rig, 64);
    }
    // the run really played: notes of both species, the overflow handled
    EXPECT_GT (rig.processor.notesStarted.load(), 60u);
    // The flag has to be down again by now, which shows that the blocks since the flood dealt with
    // the overflow and did not leave it standing.
    EXPECT_FALSE (rig.processor.getEngine().getEditorQueue().overflowed());
    // Looks at 64 frames because that is the length of the last block; setSize has made the buffer
    // no longer than that.
    EXPECT_GT (p.out.getMagnitude (0, 0, 64), 0.0f);
    return p.total;
}
} // namespace

// A bank still being decoded, as a host meets a large one: the instance is made before any audio is
// decoded, preparation brings the selected recording, and a note on a recording not yet decoded waits
// silently, the audio thread never waiting with it, and sounds once its recording is ready. The
// decoding threads are held after one recording, so the test sees the bank loading on any machine.
TEST (RealtimeSafety, aNoteOnARecordingStillDecodingWaitsWithoutBlockingAndSoundsOnceReady)
{
    using namespace testbanks;
    // 48 short recordings, each a sine of its own pitch, from 300 Hz up to 770 Hz.
    std::vector<Entry> entries;
    for (int k = 0; k < 48; ++k)
        entries.push_back (entry ("bird-" + juce::String (k), sine (24000, 300.0 + 10.0 * k, 48000.0, 0.5f)));
    const juce::TemporaryFile bankFile (".bank");
    write (bankFile.getFile(), entries);

    // Must be in place before the bank is opened, or the decoding threads could get further than
    // one recording. The destructor lifts the hold even when a failed ASSERT leaves the test
    // early; the hold is set through static calls, so it would otherwise outlast this test.
    struct Held
    {
        Held() { BankDecoder::holdAfter (1); }
        ~Held() { BankDecoder::letGoAll(); }
    } held;

    const juce::TemporaryFile language (".txt");
    const auto bank = BirdBank::open (bankFile.getFile());
    BirdsProcessor processor (language.getFile(), bank);
    // Ends the test on a mismatch, since the size is used as a divisor below.
    ASSERT_EQ (bank->size(), 48);
    EXPECT_EQ (bank->decodedCount(), 0) << "the instance waited for audio to be decoded";

    // The selected recording uses up the single one the hold lets through, so the count stays at 1
    // and the other 47 remain undecoded.
    processor.prepareToPlay (48000.0, 512);
    auto* species = processor.getValueTreeState().getParameter ("species");
    // The parameter holds a value from 0 to 1; convertFrom0to1 turns it into the recording's
    // index.
    const int selected = juce::roundToInt (species->convertFrom0to1 (species->getValue()));
    EXPECT_TRUE (bank->at (selected)->isReady()) << "preparation brings the selected recording";
    EXPECT_EQ (bank->decodedCount(), 1);
    EXPECT_TRUE (bank->isLoading()) << "the rest is not being decoded in the background";

    // Seven places further on, wrapping round at the end: from 45 it goes to (45 + 7) % 48 = 4.
    // With 48 recordings this cannot land on the selected one, the only one decoded so far.
    const int other = (selected + 7) % bank->size();
    species->setValueNotifyingHost (species->convertTo0to1 ((float) other));

    juce::AudioBuffer<float> out (2, 512);
    juce::MidiBuffer midi;
    reserveMidi (midi);
    Counts total;
    // Does for this processor what Processing::block does for the rig, and returns the block's
    // peak on the first channel, so the loops below can gather the loudest moment.
    auto block = [&] {
        const auto counts = guarded ([&] { processor.processBlock (out, midi); });
        total.allocations += counts.allocations;
        total.frees += counts.frees;
        total.waits += counts.waits;
        midi.clear();
        return out.getMagnitude (0, 0, out.getNumSamples());
    };

    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 10);
    midi.addEvent (juce::MidiMessage::noteOff (1, 67), 20); // released before its recording is there
    float whileDecoding = 0.0f;
    // Only the first of the eight blocks carries the events; the others run with an empty buffer,
    // so the note has to go on waiting by itself. The comparison with 0.0f is exact: silence means
    // not a single sample.
    for (int k = 0; k < 8; ++k)
        whileDecoding = std::max (whileDecoding, block());
    EXPECT_EQ (whileDecoding, 0.0f) << "a recording not yet decoded sounded";
    // Confirms that the recording was still missing after those blocks, without which the silence
    // would prove nothing about waiting.
    EXPECT_FALSE (bank->at (other)->isReady());

    // The hold is lifted first, because the recording waited for next is one the threads were kept
    // from. The test thread does the waiting, outside the guard, so it does not show in the
    // counts.
    BankDecoder::letGoAll();
    bank->waitUntilDecoded (other);
    float once = 0.0f;
    // No new event is sent here, so any sound has to come from the note that was already waiting.
    for (int k = 0; k < 4; ++k)
        once = std::max (once, block());
    EXPECT_GT (once, 0.05f) << "the waiting note did not start once its recording was ready";

    // A voice counts as sounding when it has a recording. Exactly one may be left: key 60, which
    // is still held. Key 67 was released after 10 samples and must not start late.
    int sounding = 0;
    for (const auto& voice : processor.getEngine().getVoices().voices())
        if (voice.recording != nullptr)
        {
            ++sounding;
            EXPECT_EQ (voice.note, 60) << "the note released while waiting sounded";
            // Shows that the loop end was taken from the recording now playing and is not a value
            // left from before it was ready.
            EXPECT_EQ (voice.loopEnd, voice.recording->loop.end);
        }
    EXPECT_EQ (sounding, 1);
    // The totals cover all twelve blocks: those spent waiting and those in which the recording is
    // taken up and the note starts.
    EXPECT_EQ (total.allocations, 0);
    EXPECT_EQ (total.frees, 0);
    EXPECT_EQ (total.waits, 0) << "the audio thread waited for the bank";
}

// Checks the instrument itself, since zero counts elsewhere mean something only if the guard does
// count. The body makes two allocations (new and malloc), two frees, and two locks (std::mutex and
// juce::CriticalSection). Unlocking is not counted.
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
    EXPECT_EQ (counts.waits, 2);

    // An empty body must give zero although the totals have just gone up, which shows that
    // differences are reported and that the guard adds nothing of its own.
    const auto quiet = guarded ([] {});
    EXPECT_EQ (quiet.allocations + quiet.frees + quiet.waits, 0);
}

TEST (RealtimeSafety, theGuardCountsEveryBlockingPrimitiveEachTimeItIsTaken)
{
    // Each primitive is taken once, where it cannot block: free locks, a semaphore with a count, waits
    // whose deadline has passed, a futex word that is not the awaited value.
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    pthread_rwlock_t rwlock = PTHREAD_RWLOCK_INITIALIZER;
    pthread_spinlock_t spin;
    pthread_spin_init (&spin, PTHREAD_PROCESS_PRIVATE);
    sem_t semaphore;
    // Four rows below each take one from the semaphore and give none back; a count of 100 keeps
    // them all from blocking.
    sem_init (&semaphore, 0, 100);
    pthread_cond_t condition = PTHREAD_COND_INITIALIZER;
    std::shared_mutex shared;
    std::mutex plain;
    // Starts without the lock: the row for wait_for takes it beforehand and gives it back
    // afterwards, so the acquisition stays out of its count.
    std::unique_lock<std::mutex> plainHeld (plain, std::defer_lock);
    std::condition_variable variable;
    // As an absolute deadline, past is long gone, so a condition wait returns at once, while a
    // lock that is free is still granted. The sleeps take a duration instead, hence one
    // nanosecond.
    const timespec past { 0, 0 }, instant { 0, 1 };
    // The futex row waits for the value 1 while the word holds 0, so the kernel returns
    // immediately.
    int futexWord = 0;

    struct Row
    {
        const char* name;
        // Only this step runs under the guard. The steps before and after it put the primitive
        // into the state it needs and restore it, so each row finds the locks free. In the table
        // after comes ahead of before, because more rows need it.
        std::function<void()> take;
        std::function<void()> after = [] {};
        std::function<void()> before = [] {};
    };
    auto unlockMutex = [&] { pthread_mutex_unlock (&mutex); };
    auto unlockRw = [&] { pthread_rwlock_unlock (&rwlock); };
    // A condition wait must be entered with the mutex held, and it returns holding it even when it
    // times out, so those rows lock before and unlock after. Taking the mutex again happens inside
    // the library, past the interposed function, which is why they still count 1.
    auto lockMutex = [&] { pthread_mutex_lock (&mutex); };
    // The rows named std:: go through the C++ library's wrappers and so check that these, too, end
    // up in an interposed function, and in just one.
    const Row rows[] {
        { "pthread_mutex_lock", [&] { pthread_mutex_lock (&mutex); }, unlockMutex },
        { "pthread_mutex_trylock", [&] { pthread_mutex_trylock (&mutex); }, unlockMutex },
        { "pthread_mutex_timedlock", [&] { pthread_mutex_timedlock (&mutex, &past); }, unlockMutex },
        { "pthread_mutex_clocklock", [&] { pthread_mutex_clocklock (&mutex, CLOCK_MONOTONIC, &past); }, unlockMutex },
        { "pthread_rwlock_rdlock", [&] { pthread_rwlock_rdlock (&rwlock); }, unlockRw },
        { "pthread_rwlock_wrlock", [&] { pthread_rwlock_wrlock (&rwlock); }, unlockRw },
        { "pthread_rwlock_tryrdlock", [&] { pthread_rwlock_tryrdlock (&rwlock); }, unlockRw },
        { "pthread_rwlock_trywrlock", [&] { pthread_rwlock_trywrlock (&rwlock); }, unlockRw },
        { "pthread_rwlock_timedrdlock", [&] { pthread_rwlock_timedrdlock (&rwlock, &past); }, unlockRw },
        { "pthread_rwlock_timedwrlock", [&] { pthread_rwlock_timedwrlock (&rwlock, &past); }, unlockRw },
        { "pthread_rwlock_clockrdlock", [&] { pthread_rwlock_clockrdlock (&rwlock, CLOCK_MONOTONIC, &past); },
          unlockRw },
        { "pthread_rwlock_clockwrlock", [&] { pthread_rwlock_clockwrlock (&rwlock, CLOCK_MONOTONIC, &past); },
          unlockRw },
        { "pthread_spin_lock", [&] { pthread_spin_lock (&spin); }, [&] { pthread_spin_unlock (&spin); } },
        { "pthread_spin_trylock", [&] { pthread_spin_trylock (&spin); }, [&] { pthread_spin_unlock (&spin); } },
        { "sem_wait", [&] { sem_wait (&semaphore); } },
        { "sem_trywait", [&] { sem_trywait (&semaphore); } },
        { "sem_timedwait", [&] { sem_timedwait (&semaphore, &past); } },
        { "sem_clockwait", [&] { sem_clockwait (&semaphore, CLOCK_MONOTONIC, &past); } },
        { "pthread_cond_timedwait", [&] { pthread_cond_timedwait (&condition, &mutex, &past); }, unlockMutex,
          lockMutex },
        { "pthread_cond_clockwait", [&] { pthread_cond_clockwait (&condition, &mutex, CLOCK_MONOTONIC, &past); },
          unlockMutex, lockMutex },
        { "futex wait through syscall",
          [&] { syscall (SYS_futex, &futexWord, FUTEX_WAIT_PRIVATE, 1, nullptr, nullptr, 0); } },
        { "futex wake through syscall",
          [&] { syscall (SYS_futex, &futexWord, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); } },
        { "nanosleep", [&] { nanosleep (&instant, nullptr); } },
        { "clock_nanosleep", [&] { clock_nanosleep (CLOCK_MONOTONIC, 0, &instant, nullptr); } },
        { "usleep", [] { usleep (1); } },
        { "std::shared_mutex::lock_shared", [&] { shared.lock_shared(); }, [&] { shared.unlock_shared(); } },
        { "std::shared_mutex::lock", [&] { shared.lock(); }, [&] { shared.unlock(); } },
        { "std::condition_variable::wait_for", [&] { variable.wait_for (plainHeld, std::chrono::nanoseconds (0)); },
          [&] { plainHeld.unlock(); }, [&] { plainHeld.lock(); } },
        { "std::this_thread::sleep_for", [] { std::this_thread::sleep_for (std::chrono::nanoseconds (1)); } },
    };
    for (const auto& row : rows)
    {
        row.before();
        // The function object is passed by reference; a copy made under the guard could allocate
        // and spoil the second check.
        const auto counts = guarded (row.take);
        row.after();
        EXPECT_EQ (counts.waits, 1) << row.name;
        EXPECT_EQ (counts.allocations, 0) << row.name;
    }

    // A wait on a condition variable that another thread signals: each time round counts.
    bool ready = false;
    int rounds = 0;
    // Held from before the thread starts, so the signaller cannot set ready until
    // pthread_cond_wait gives the mutex up. That guarantees at least one round; otherwise the loop
    // might find ready already set and the test would count nothing.
    pthread_mutex_lock (&mutex);
    // The signaller's own pthread_mutex_lock passes through the interposed function as well, but
    // its thread is not armed, so it adds nothing.
    std::thread signaller ([&] {
        pthread_mutex_lock (&mutex);
        ready = true;
        pthread_cond_signal (&condition);
        pthread_mutex_unlock (&mutex);
    });
    const auto counts = guarded ([&] {
        // A condition variable may wake without a signal, so ready is tested again each time. The
        // count is therefore compared with the rounds and not with 1: a spurious wake-up raises
        // both.
        while (! ready)
        {
            ++rounds;
            pthread_cond_wait (&condition, &mutex);
        }
    });
    pthread_mutex_unlock (&mutex);
    signaller.join();
    EXPECT_GE (rounds, 1);
    EXPECT_EQ (counts.waits, rounds) << "pthread_cond_wait";

    sem_destroy (&semaphore);
    pthread_spin_destroy (&spin);
}

// Runs the whole sequence in stereo and in mono, each time with a new rig, so the first block
// after preparation is measured for both layouts. The three totals are checked separately, so a
// failure tells whether it was an allocation, a free or a wait.
TEST (RealtimeSafety, processBlockNeverAllocatesFreesLocksOrWaitsOnAnyPath)
{
    for (const int channels : { 2, 1 })
    {
        const auto counts = driveEverything (channels);
        EXPECT_EQ (counts.allocations, 0) << channels << " channels";
        EXPECT_EQ (counts.frees, 0) << channels << " channels";
        EXPECT_EQ (counts.waits, 0) << channels << " channels";
    }
}
