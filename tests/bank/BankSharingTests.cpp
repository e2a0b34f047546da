#include "processor/BirdsProcessor.h"
#include "support/TestBanks.h"

#include <gtest/gtest.h>

// acquire() looks beside the running program, so this test puts its bank beside the test program.
TEST (BirdBankSharing, processorsShareOneBankAndALaterOneReloadsItAfterAllAreGone)
{
    const auto exe = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const auto bankFile = exe.getParentDirectory().getChildFile (BirdBank::fileName);
    const juce::TemporaryFile languageFile (".txt");
    testbanks::write (bankFile, { testbanks::entry ("ramphastos-toco", testbanks::sine (4800, 440.0, 48000.0)) });

    std::weak_ptr<const BirdBank> firstBank;
    {
        BirdsProcessor a (languageFile.getFile());
        BirdsProcessor b (languageFile.getFile());
        EXPECT_EQ (&a.getBank(), &b.getBank());
        EXPECT_EQ (a.getBank().size(), 1);
        firstBank = BirdBank::acquire();
        EXPECT_EQ (firstBank.lock().get(), &a.getBank());
    }
    EXPECT_TRUE (firstBank.expired()) << "the bank outlived every holder";

    // A bank replaced on disk is picked up once nobody holds the old one.
    testbanks::write (bankFile, { testbanks::entry ("pica-pica", testbanks::sine (4800, 440.0, 48000.0)),
                                  testbanks::entry ("ramphastos-toco", testbanks::sine (4800, 440.0, 48000.0)) });
    {
        BirdsProcessor c (languageFile.getFile());
        EXPECT_EQ (c.getBank().size(), 2);
    }
    bankFile.deleteFile();
    BirdsProcessor d (languageFile.getFile());
    EXPECT_EQ (d.getBank().size(), 0);
}
