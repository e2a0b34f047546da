#include "bank/BirdBank.h"

#include <gtest/gtest.h>

namespace
{
// A fake bundle: <root>/Contents/x86_64-linux/Zorvel Birds.so
struct Bundle
{
    juce::TemporaryFile folder;
    juce::File root = folder.getFile();
    juce::File library = root.getChildFile ("Contents/x86_64-linux/Zorvel Birds.so");
    juce::File inResources = root.getChildFile ("Contents/Resources/Zorvel Birds.bank");
    juce::File beside = root.getChildFile ("Contents/x86_64-linux/Zorvel Birds.bank");

    Bundle() { library.create(); }
    ~Bundle() { root.deleteRecursively(); }
};
} // namespace

TEST (BirdBankLocation, theBankInResourcesWinsOverOneBesideTheLibrary)
{
    Bundle bundle;
    bundle.inResources.create();
    bundle.beside.create();
    EXPECT_EQ (BirdBank::locate (bundle.library), bundle.inResources);
}

TEST (BirdBankLocation, aBankBesideTheLibraryIsUsedWhenResourcesHasNone)
{
    Bundle bundle;
    bundle.beside.create();
    EXPECT_EQ (BirdBank::locate (bundle.library), bundle.beside);
}

TEST (BirdBankLocation, noBankAnywhereGivesAnEmptyFileNameAndAnEmptyBank)
{
    Bundle bundle;
    const auto found = BirdBank::locate (bundle.library);
    EXPECT_EQ (found, juce::File());
    EXPECT_EQ (BirdBank (found).size(), 0);
}

TEST (BirdBankLocation, aFolderNamedLikeTheBankIsNotTakenForIt)
{
    Bundle bundle;
    bundle.inResources.createDirectory();
    bundle.beside.create();
    EXPECT_EQ (BirdBank::locate (bundle.library), bundle.beside);
}

namespace
{
// A program and the folders it is installed into or built in, under a temporary root.
struct ProgramLayout
{
    juce::TemporaryFile folder;
    juce::File root = folder.getFile();

    ~ProgramLayout() { root.deleteRecursively(); }

    juce::File program (const juce::String& path) const
    {
        const auto file = root.getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.create();
        return file;
    }

    juce::File link (const juce::String& path, const juce::String& target) const
    {
        const auto file = root.getChildFile (path);
        file.getParentDirectory().createDirectory();
        juce::File::createSymbolicLink (file, target, true);
        return file;
    }

    juce::File bank (const juce::String& path) const
    {
        const auto file = root.getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.create();
        return file;
    }
};
} // namespace

TEST (BirdBankLocation, anInstalledProgramStartedThroughItsLinkFindsTheBankBesideTheRealProgram)
{
    ProgramLayout layout;
    layout.program ("lib/zorvel-birds/Zorvel Birds");
    const auto bank = layout.bank ("lib/zorvel-birds/Zorvel Birds.bank");
    layout.bank ("bin/Zorvel Birds.bank"); // beside the link: not where the program lives
    const auto link = layout.link ("bin/zorvel-birds", "../lib/zorvel-birds/Zorvel Birds");

    EXPECT_EQ (BirdBank::locate (link), bank);
    // A link of the user's own to the installed link leads to the same program.
    EXPECT_EQ (BirdBank::locate (layout.link ("desktop/birds", link.getFullPathName())), bank);
}

TEST (BirdBankLocation, theBuiltProgramFindsTheBankBesideItselfInTheBuildTree)
{
    ProgramLayout layout;
    const auto program = layout.program ("ZorvelBirds_artefacts/Release/Standalone/Zorvel Birds");
    const auto bank = layout.bank ("ZorvelBirds_artefacts/Release/Standalone/Zorvel Birds.bank");
    layout.bank ("ZorvelBirds_artefacts/Release/VST3/Zorvel Birds.vst3/Contents/Resources/Zorvel Birds.bank");

    EXPECT_EQ (BirdBank::locate (program), bank);
}

TEST (BirdBankLocation, withoutABankTheInstalledProgramNamesThePlacesBesideTheRealProgramAndFindsNone)
{
    ProgramLayout layout;
    layout.program ("lib/zorvel-birds/Zorvel Birds");
    const auto link = layout.link ("bin/zorvel-birds", "../lib/zorvel-birds/Zorvel Birds");

    const auto places = BirdBank::places (link);
    EXPECT_EQ (places[0], layout.root.getChildFile ("lib/Resources/Zorvel Birds.bank"));
    EXPECT_EQ (places[1], layout.root.getChildFile ("lib/zorvel-birds/Zorvel Birds.bank"));
    EXPECT_EQ (BirdBank::locate (link), juce::File());
}

TEST (BirdBankLocation, linksThatGoRoundInACircleEndTheSearchInsteadOfHangingIt)
{
    ProgramLayout layout;
    const auto first = layout.link ("bin/first", "second");
    layout.link ("bin/second", "first");

    EXPECT_EQ (BirdBank::locate (first), juce::File());
}
