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

TEST (BirdBankLocation, the_bank_in_resources_wins_over_one_beside_the_library)
{
    Bundle bundle;
    bundle.inResources.create();
    bundle.beside.create();
    EXPECT_EQ (BirdBank::locate (bundle.library), bundle.inResources);
}

TEST (BirdBankLocation, a_bank_beside_the_library_is_used_when_resources_has_none)
{
    Bundle bundle;
    bundle.beside.create();
    EXPECT_EQ (BirdBank::locate (bundle.library), bundle.beside);
}

TEST (BirdBankLocation, no_bank_anywhere_gives_an_empty_file_name_and_an_empty_bank)
{
    Bundle bundle;
    const auto found = BirdBank::locate (bundle.library);
    EXPECT_EQ (found, juce::File());
    EXPECT_EQ (BirdBank (found).size(), 0);
}

TEST (BirdBankLocation, a_folder_named_like_the_bank_is_not_taken_for_it)
{
    Bundle bundle;
    bundle.inResources.createDirectory();
    bundle.beside.create();
    EXPECT_EQ (BirdBank::locate (bundle.library), bundle.beside);
}
