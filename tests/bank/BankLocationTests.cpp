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
