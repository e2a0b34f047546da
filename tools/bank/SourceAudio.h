#pragma once

// A recording a user brings, read by its own decoder so that a damaged file is refused rather than
// stored with silence where it broke: FLAC by libFLAC and Ogg Vorbis by libvorbisfile, whose error
// and length reports the framework's readers keep to themselves, WAV and AIFF by the framework's
// readers over a stream that notices when the file ends before the data its header declares.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

namespace banktool
{
struct SourceShape
{
    int channels = 0;
    double sampleRate = 0.0;
    juce::int64 frames = 0;
    int bitsPerSample = 0; // as the source stores a sample; 0 for a lossy one
    bool floatingPoint = false;
};

// The header of a recording: what it declares, without decoding its audio. Throws BankError naming
// `who` and the file when it is not a recording this tool reads.
SourceShape probeSource (const juce::File& file, const juce::String& who);

// Every channel of every frame, checked against the length the header declared. Throws BankError
// naming `who`, the file and the time where the data breaks, on a decoding error or a short read.
juce::AudioBuffer<float> decodeSource (const juce::File& file, const juce::String& who, SourceShape& shape);
} // namespace banktool
