#include "language/BirdsLanguages.h"
#include "standalone/BankNotice.h"

#include <gtest/gtest.h>

namespace
{
// The app installed under a temporary prefix and started through its link, with no bank anywhere.
struct InstalledWithoutBank
{
    juce::TemporaryFile folder;
    juce::File prefix = folder.getFile();
    juce::File link = prefix.getChildFile ("bin/zorvel-birds");

    InstalledWithoutBank()
    {
        prefix.getChildFile ("lib/zorvel-birds/Zorvel Birds").create();
        link.getParentDirectory().createDirectory();
        juce::File::createSymbolicLink (link, "../lib/zorvel-birds/Zorvel Birds", true);
    }
    ~InstalledWithoutBank() { prefix.deleteRecursively(); }
};

struct Case
{
    const char* route;
    const char* heading;
    bool rightToLeft;
};
} // namespace

TEST (BankNotice, theNoticeSaysTheEmptyBankTextInTheInterfaceLanguageWithItsWritingDirection)
{
    const InstalledWithoutBank app;
    const Case cases[] = {
        { "de", "Keine Arten verfügbar", false },
        { "ar", "لا توجد أنواع متاحة", true },
        { "ja", "利用できる種がありません", false },
        { "es", "No hay especies disponibles", false },
    };
    for (const auto& c : cases)
    {
        const int index = BirdsLanguages::get().indexFor (c.route);
        ASSERT_GE (index, 0) << c.route;
        const auto text = bankNoticeText (index, app.link);
        EXPECT_EQ (text.heading, juce::String::fromUTF8 (c.heading)) << c.route;
        EXPECT_EQ (text.rightToLeft, c.rightToLeft) << c.route;
        EXPECT_EQ (text.language, c.route);
    }
}

TEST (BankNotice, theNoticeNamesTheFoldersBesideTheRealProgramAndTheFileToPutThere)
{
    const InstalledWithoutBank app;
    const auto text = bankNoticeText (BirdsLanguages::get().indexFor ("en"), app.link);

    const auto root = app.prefix.getFullPathName();
    EXPECT_EQ (text.searched, juce::StringArray (root + "/lib/Resources/", root + "/lib/zorvel-birds/"));
    EXPECT_EQ (text.destination, root + "/lib/zorvel-birds/Zorvel Birds.bank");
}

TEST (BankNotice, aDamagedBankIsToldFromAMissingOneWithTheFirstFaultAndTheCommandThatExplains)
{
    const InstalledWithoutBank app;
    const auto bank = app.prefix.getChildFile ("lib/zorvel-birds/Zorvel Birds.bank");
    bank.replaceWithText ("not a bank at all");
    const auto text = bankNoticeText (BirdsLanguages::get().indexFor ("en"), app.link);

    EXPECT_TRUE (text.damaged);
    ASSERT_EQ (text.searched.size(), 1);
    EXPECT_EQ (text.searched[0], bank.getFullPathName() + ": the archive has no \"catalog.json\" entry");
    EXPECT_EQ (text.destination, "zorvel-bank check '" + bank.getFullPathName() + "'");

    bank.deleteFile();
    EXPECT_FALSE (bankNoticeText (BirdsLanguages::get().indexFor ("en"), app.link).damaged);
}
