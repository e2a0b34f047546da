#pragma once

// Scripted performances that between them take every path of the engine (voices, stealing, the
// pedal, controllers, the pitch wheel, the editor queue, every effect), rendered in stereo and mono
// at several rates and block sizes. Their output is pinned by a fingerprint per rendering, so that
// any change to what the engine plays shows up, however small.

#include "EngineHarness.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace scenarios
{
using namespace enginetest;

struct Config
{
    double rate;
    int blockFrames;
    int channels;
};

// FNV-1a over the bits of every value the engine hands out.
struct Fingerprint
{
    std::uint64_t hash = 0xcbf29ce484222325ull;

    void add (const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*> (data);
        for (size_t i = 0; i < size; ++i)
        {
            hash ^= bytes[i];
            hash *= 0x100000001b3ull;
        }
    }
};

// The frames whose exact values are written out beside the fingerprint.
constexpr int probeFrames[] { 1000, 9000, 19000 };

struct Rendering
{
    std::uint64_t hash = 0;
    int frames = 0;
    std::vector<std::uint32_t> probes; // channel 0 at each probe frame, as float bits
};

inline std::uint32_t bitsOf (float v)
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, sizeof bits);
    return bits;
}

// Recordings without library maths in them: a gated triangle after a quiet lead-in, a sawtooth
// sweep with noise at another rate, and a short burst whose loop is only a few hundred frames.
inline std::vector<testbanks::Entry> bank()
{
    std::vector<float> triangle (30000, 0.0f);
    for (int i = 400; i < 28000; ++i)
    {
        const int phase = i % 109;
        const float wave = (phase < 55 ? phase : 109 - phase) / 27.0f - 1.0f;
        triangle[(size_t) i] = wave * (0.3f + 0.5f * (float) ((i / 3000) % 3) / 2.0f);
    }

    std::vector<float> saw (20000);
    std::uint32_t noise = 12345u;
    for (int i = 0; i < 20000; ++i)
    {
        noise = noise * 1664525u + 1013904223u;
        const int period = 40 + (i / 500) % 30;
        saw[(size_t) i] = 0.6f * ((float) (i % period) / (float) period - 0.5f)
                          + 0.05f * ((float) (noise >> 8) / 16777216.0f - 0.5f);
    }

    std::vector<float> burst (600, 0.0f);
    for (int i = 50; i < 560; ++i)
    {
        noise = noise * 1664525u + 1013904223u;
        burst[(size_t) i] = 0.9f * ((float) (noise >> 8) / 16777216.0f - 0.5f);
    }

    return { floatEntry ("triangle", triangle, 48000.0), floatEntry ("saw", saw, 24000.0),
             floatEntry ("burst", burst, 44100.0) };
}

// Plays a script block by block and fingerprints everything that comes out.
class Player
{
public:
    explicit Player (const Config& c) : config (c), rig (bank(), c.rate) {}

    // Host events at frames counted from now, delivered in whichever block holds them.
    struct Events
    {
        std::vector<std::pair<int, juce::MidiMessage>> list;
        Events& add (const juce::MidiMessage& m, int frame)
        {
            list.emplace_back (frame, m);
            return *this;
        }
    };

    void play (int frames, const Events& events = {})
    {
        for (int start = 0; start < frames; start += config.blockFrames)
        {
            const int n = std::min (config.blockFrames, frames - start);
            juce::MidiBuffer midi;
            for (const auto& [frame, message] : events.list)
                if (frame >= start && frame < start + n)
                    midi.addEvent (message, frame - start);
            block (n, midi);
        }
    }

    // One block with events exactly where given, even outside it.
    void block (int frames, juce::MidiBuffer midi)
    {
        const auto out = rig.play (frames, midi, config.channels);
        for (int i = 0; i < frames; ++i, ++rendered)
        {
            for (int c = 0; c < config.channels; ++c)
            {
                const float v = out.getSample (c, i);
                fingerprint.add (&v, sizeof v);
            }
            for (const int probe : probeFrames)
                if (rendered == probe)
                    probes.push_back (bitsOf (out.getSample (0, i)));
        }
        const float activity = rig.engine.activity();
        const std::uint64_t started = rig.engine.notesStarted();
        fingerprint.add (&activity, sizeof activity);
        fingerprint.add (&started, sizeof started);
    }

    void set (const char* id, float value) { rig.set (id, value); }

    // An editor note with its time stamp in milliseconds, taken at the next block.
    void editor (const juce::MidiMessage& m, double time) { rig.queue().push (m, time); }

    // Fills the editor queue and tries one more: the queue overflows.
    void overflowEditorQueue()
    {
        int k = 0;
        while (rig.queue().push (on (30 + k % 40), k))
            ++k;
    }

    void prepareAgain() { rig.engine.prepare (config.rate, rig.values); }

    Rendering result() const { return { fingerprint.hash, rendered, probes }; }

private:
    Config config;
    Rig rig;
    Fingerprint fingerprint;
    int rendered = 0;
    std::vector<std::uint32_t> probes;
};

using Events = Player::Events;

// Notes starting, sustaining on the loop, releasing, being stolen and gliding, on every bird.
inline void voices (Player& p)
{
    p.set ("attack", 0.01f);
    p.set ("release", 0.08f);
    Events e;
    for (int k = 0; k < 16; ++k) // more notes than voices: the oldest are stolen
        e.add (on (40 + (k * 7) % 30, 1 + k % 3, (juce::uint8) (40 + k * 5)), 100 + k * 173);
    e.add (on (64, 2), 3000).add (on (64, 2), 3100); // two on one key
    e.add (off (64, 2), 5000).add (off (64, 2), 5400);
    e.add (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 0), 6000); // a note-off by velocity 0
    e.add (off (47, 2), 6200).add (off (99, 5), 6300);                // one with no note-on
    p.play (9000, e);

    p.set ("glide", 0.05f);
    p.set ("species", 1.0f);
    Events glide;
    glide.add (on (48, 4), 0).add (on (72, 4), 2000).add (on (36, 4), 4000).add (on (84, 5), 4100);
    glide.add (off (72, 4), 6000).add (on (0, 6), 6500).add (on (127, 6), 6600);
    p.play (12000, glide);

    p.set ("glide", 0.0f);
    p.set ("species", 2.0f); // a short loop, round and round
    Events burst;
    for (int k = 0; k < 6; ++k)
        burst.add (on (55 + k * 5, 7), k * 300);
    p.play (10000, burst);

    p.set ("species", 3.4f); // beyond the bank: silent notes
    p.play (2000, Events {}.add (on (60, 8), 10));
    p.set ("species", 0.0f);
    p.set ("attack", 0.002f);
    Events high;
    for (int k = 0; k < 4; ++k)
        high.add (on (84 + k, 9), k * 11);
    p.play (12000, high); // high notes run through the loop seam many times
}

// The pedal, channel modes, the pitch wheel, controllers and messages that are not for us.
inline void midi (Player& p)
{
    Events stolen; // one voice of a key stolen: its first note-off is absorbed, the second ends the other
    stolen.add (on (60, 10), 0).add (on (60, 10), 2).add (off (60, 10), 500).add (off (60, 10), 1500);
    for (int k = 0; k < 11; ++k)
        stolen.add (on (70 + k, 11), 1);
    p.play (2000, stolen);
    p.play (1, Events {}.add (cc (123, 0, 11), 0));

    p.set ("release", 0.2f);
    Events e;
    e.add (cc (64, 127, 1), 0).add (on (60, 1), 10).add (on (67, 1), 20).add (on (62, 2), 30);
    e.add (off (60, 1), 2000).add (off (62, 2), 2100);
    e.add (cc (64, 0, 1), 5000); // pedal up: the sustained note ends, the held one plays on
    e.add (juce::MidiMessage::pitchWheel (1, 0), 6000).add (juce::MidiMessage::pitchWheel (2, 16383), 6500);
    e.add (juce::MidiMessage::pitchWheel (1, 8192), 9000).add (juce::MidiMessage::pitchWheel (1, 11000), 9500);
    e.add (cc (64, 100, 3), 10000).add (on (50, 3), 10010).add (on (53, 3), 10020);
    e.add (cc (123, 0, 3), 12000);                                                 // all notes off, pedal down or not
    e.add (on (57, 4), 13000).add (on (59, 4), 13010).add (cc (120, 0, 4), 14000); // all sound off
    p.play (16000, e);

    Events controllers;
    controllers.add (on (60, 1), 0).add (on (64, 2), 0);
    controllers.add (cc (1, 100, 5), 500).add (cc (5, 64, 5), 1000).add (on (72, 5), 1100);
    controllers.add (cc (7, 127, 1), 3000).add (cc (12, 90, 2), 3500).add (cc (13, 10, 3), 4000);
    controllers.add (cc (74, 127, 1), 4500).add (on (76, 5), 5000).add (cc (1, 0, 5), 8000);
    p.play (10000, controllers);
    p.set ("gain", 0.7f); // the parameter takes over from controller 7
    p.play (3000);

    juce::MidiBuffer odd;
    const juce::uint8 clock[] { 0xf8 };
    const juce::uint8 truncated[] { 0x90, 61 };
    odd.addEvent (clock, 1, 5);
    odd.addEvent (truncated, 2, 6);
    odd.addEvent (juce::MidiMessage::createSysExMessage (clock, 1), 7);
    odd.addEvent (on (65, 1), -3);   // before the block: at its start
    odd.addEvent (on (66, 1), 64);   // at its end: dropped
    odd.addEvent (on (67, 1), 5000); // far past it: dropped
    p.block (64, odd);
    p.play (6000);
}

// Notes from the editor: spread over their blocks, beside host notes, and a queue that overflows.
inline void editorQueue (Player& p)
{
    p.editor (on (60), 100.0);
    p.editor (on (64), 103.0);
    p.editor (on (67), 103.5);
    p.editor (on (71), 110.0);
    p.play (2000, Events {}.add (on (48), 0).add (on (52, 2), 1));
    p.editor (off (64), 200.0);
    p.editor (juce::MidiMessage::noteOn (16, 60, 0.9f), 201.0); // the listen button
    p.play (3000);
    p.editor (off (60), 300.0);
    p.editor (on (60), 300.0); // the same time stamp
    p.editor (off (67), 305.0);
    p.play (3000, Events {}.add (off (48), 0));
    p.overflowEditorQueue();
    p.play (4000); // every editor note ends, the host's plays on
    p.editor (on (55, 1, 90), 400.0);
    p.play (2000, Events {}.add (off (52, 2), 700));
    p.editor (off (55), 410.0);
    p.editor (juce::MidiMessage::noteOff (16, 60), 420.0);
    p.play (6000);
}

// Every stage of the chain, changing while notes play and holding still between changes.
inline void effects (Player& p)
{
    Events chord;
    for (int k = 0; k < 6; ++k)
        chord.add (on (52 + k * 4, 1 + k % 2), k * 40);
    const std::vector<std::vector<std::pair<const char*, float>>> stages {
        { { "vowel", 0.9f }, { "voice", 0.2f } },
        { { "tone", 0.3f } },
        { { "drive", 0.7f } },
        { { "echo", 0.6f }, { "feedback", 0.7f }, { "time", 0.04f } },
        { { "time", 0.11f } },
        { { "space", 0.8f } },
        { { "vibrato", 0.9f } },
        { { "drive", 0.0f }, { "tone", 1.0f } },
        { { "space", 0.0f }, { "vibrato", 0.0f } },
        { { "space", 0.5f }, { "gain", 1.0f }, { "drive", 1.0f } },
        { { "echo", 0.0f }, { "vowel", 0.45f }, { "voice", 0.5f } },
    };
    p.play (3000, chord);
    for (const auto& stage : stages)
    {
        for (const auto& [id, value] : stage)
            p.set (id, value);
        p.play (200);  // while the controls glide
        p.play (2800); // and once they hold still
    }
    Events loud; // twelve full voices into the limiter
    for (int k = 0; k < 12; ++k)
        loud.add (on (60 + k % 3, 1, 127), k);
    p.play (6000, loud);
}

// The ends of every range, values a host should not send, and preparing again mid-performance.
inline void extremes (Player& p)
{
    const std::pair<const char*, float> highest[] {
        { "gain", 1.0f },      { "tone", 1.0f },   { "drive", 1.0f },   { "echo", 1.0f },    { "space", 1.0f },
        { "vowel", 1.0f },     { "voice", 1.0f },  { "glide", 2.0f },   { "vibrato", 1.0f }, { "time", 1.5f },
        { "feedback", 0.85f }, { "attack", 1.0f }, { "release", 3.0f },
    };
    for (const auto& [id, value] : highest)
        p.set (id, value);
    Events e;
    for (int k = 0; k < 8; ++k)
        e.add (on (30 + k * 9, 1 + k % 4), k * 97);
    p.play (8000, e);

    for (const auto& [id, value] : highest)
        p.set (id, 0.0f); // below the ranges of time, attack and release: clamped
    p.play (6000, Events {}.add (on (61, 2), 5).add (off (30, 1), 100));

    p.set ("echo", std::nanf (""));
    p.set ("time", 7.0f);
    p.set ("gain", -1.0f);
    p.set ("tone", std::numeric_limits<float>::infinity());
    p.play (4000, Events {}.add (on (70, 3), 0));

    p.prepareAgain(); // everything running stops and starts afresh
    p.set ("echo", 0.5f);
    p.set ("gain", 0.8f);
    p.set ("tone", 0.8f);
    p.set ("time", 0.05f);
    p.play (6000, Events {}.add (on (65, 1), 100).add (cc (64, 127, 1), 200).add (off (65, 1), 300));
}

// Editor notes under the host's pedal: an editor note-off while its channel's pedal is down
// sustains until the pedal rises; on a channel without the pedal it ends at once.
inline void editorPedal (Player& p)
{
    p.set ("release", 0.1f);
    p.play (500, Events {}.add (cc (64, 127, 1), 0).add (on (48, 1), 10));
    p.editor (on (60), 100.0);
    p.editor (on (64, 2), 100.0);
    p.editor (on (67), 101.0);
    p.play (2000);
    p.editor (off (60), 200.0);
    p.editor (off (64, 2), 200.0);
    p.play (4000); // 60 sustains under the pedal, 64 has ended
    p.editor (off (67), 300.0);
    p.play (3000, Events {}.add (off (48, 1), 100));
    p.play (6000, Events {}.add (cc (64, 0, 1), 0)); // pedal up: every sustained note ends
    p.play (1000, Events {}.add (cc (64, 127, 1), 0));
    p.editor (on (72), 400.0);
    p.editor (off (72), 401.0); // pressed and let go within one block, pedal down
    p.play (5000);
    p.play (4000, Events {}.add (cc (64, 0, 1), 0));
}

// Controls changed again before their previous 12 ms ramp has finished: each new ramp starts where
// the control is, never where it was heading.
inline void retargets (Player& p)
{
    Events chord;
    for (int k = 0; k < 4; ++k)
        chord.add (on (55 + k * 5, 1, 110), k * 20);
    p.set ("echo", 0.3f);
    p.play (2000, chord);
    const std::vector<std::vector<std::pair<const char*, float>>> changes {
        { { "gain", 0.1f }, { "tone", 0.2f }, { "drive", 0.9f } },
        { { "gain", 1.0f }, { "tone", 0.9f }, { "drive", 0.1f } },
        { { "vowel", 0.95f }, { "voice", 0.0f }, { "vibrato", 1.0f } },
        { { "vowel", 0.1f }, { "voice", 1.0f }, { "vibrato", 0.2f } },
        { { "echo", 0.9f }, { "feedback", 0.8f }, { "space", 0.9f } },
        { { "echo", 0.1f }, { "feedback", 0.1f }, { "space", 0.2f } },
        { { "gain", 0.8f }, { "time", 0.3f } },
    };
    for (const auto& change : changes)
    {
        for (const auto& [id, value] : change)
            p.set (id, value);
        p.play (173); // about a third of the ramp at 48 kHz, two thirds at 96 kHz: still moving
    }
    p.play (4000);
    for (int k = 0; k < 8; ++k) // back and forth, each ramp cut short
    {
        p.set ("gain", k % 2 == 0 ? 0.2f : 0.9f);
        p.set ("tone", k % 2 == 0 ? 0.9f : 0.1f);
        p.play (97);
    }
    p.play (6000);
}

struct Scenario
{
    const char* name;
    void (*script) (Player&);
};

inline const std::vector<Scenario>& all()
{
    static const std::vector<Scenario> list { { "voices", voices },      { "midi", midi },
                                              { "editor", editorQueue }, { "effects", effects },
                                              { "extremes", extremes },  { "editorPedal", editorPedal },
                                              { "retargets", retargets } };
    return list;
}

inline const std::vector<Config>& configs()
{
    static const std::vector<Config> list = [] {
        std::vector<Config> out;
        for (const int channels : { 2, 1 })
            for (const auto& [rate, block] :
                 { std::pair { 44100.0, 512 }, { 48000.0, 64 }, { 96000.0, 1000 }, { 32000.0, 1 }, { 48000.0, 4096 } })
                out.push_back ({ rate, block, channels });
        return out;
    }();
    return list;
}

// "voices stereo 44100 512": the key of one rendering in the fixture.
inline std::string keyOf (const Scenario& s, const Config& c)
{
    return std::string (s.name) + (c.channels == 2 ? " stereo " : " mono ") + std::to_string ((int) c.rate) + " "
           + std::to_string (c.blockFrames);
}

inline Rendering render (const Scenario& s, const Config& c)
{
    Player player (c);
    s.script (player);
    return player.result();
}
} // namespace scenarios
