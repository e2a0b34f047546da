// A WAV whose chunks have odd lengths, each followed by the pad byte that keeps the next chunk at an
// even offset: legal, and what some recorders write. The bank loads it as any other recording.

#include "bank/BankEntry.h"
#include "support/OddChunkBank.h"

#include <gtest/gtest.h>

TEST (PaddedChunks, aWavWithOddLengthChunksBeforeItsFormatLoadsWithEveryFrame)
{
    juce::TemporaryFile temp (".bank");
    oddchunk::writeBank (temp.getFile());
    const auto bank = BirdBank::load (temp.getFile());
    ASSERT_EQ (bank->size(), 1) << "the bank loaded empty: the chunk walk lost its step at the odd-length chunk";
    const auto* recording = bank->at (0);
    EXPECT_EQ (recording->id, oddchunk::id);
    EXPECT_EQ (recording->sampleRate, 48000.0);
    ASSERT_EQ (recording->audio.getNumChannels(), 1);
    ASSERT_EQ (recording->audio.getNumSamples(), oddchunk::frames);
    const auto expected = testbanks::sine (oddchunk::frames, 440.0, 48000.0);
    for (int i = 0; i < oddchunk::frames; ++i)
        ASSERT_NEAR (recording->audio.getSample (0, i), expected[(size_t) i], 1.0e-4f) << "frame " << i;
}

TEST (PaddedChunks, theChannelCountIsReadPastAnOddLengthChunk)
{
    EXPECT_EQ (declaredWavChannels (oddchunk::wav()), 1);
}
