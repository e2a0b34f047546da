// `zorvel-bank check` on a bank whose WAV has odd-length chunks (each with its pad byte) before its
// format: a legal file, which the tool must pass as the plug-in loads it.

#include "ToolPaths.h"
#include "ToolRun.h"
#include "support/OddChunkBank.h"

#include <gtest/gtest.h>

TEST (BankCheck, passesAWavWithOddLengthChunksBeforeItsFormat)
{
    juce::TemporaryFile bank (".bank");
    oddchunk::writeBank (bank.getFile());
    const auto result = toolrun::run ({ BIRDS_BANK_TOOL, "check", bank.getFile().getFullPathName() });
    EXPECT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("loads completely, 1 recording")) << result.output;
    EXPECT_FALSE (result.output.contains ("error")) << result.output;
}
