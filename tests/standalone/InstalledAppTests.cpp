// The app as a user gets it: installed by the build's own install rule (into a staging folder, as
// DESTDIR does for packagers), started by name through PATH on a virtual X display, and asked to
// quit with SIGTERM. What it did is read from the outside: its windows (xdotool) and the state it
// saved on the way out.
#include "AppPaths.h"
#include "bank/BirdBank.h"
#include "tools/ToolRun.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// The prefix the installed files are made for; DESTDIR puts them under a temporary folder.
constexpr const char* prefix = "/opt/zorvel-test";

toolrun::Result install (const juce::File& staging, const juce::String& installPrefix,
                         const juce::StringArray& extra = {})
{
    juce::StringArray command { "/usr/bin/env",     "DESTDIR=" + staging.getFullPathName(),
                                BIRDS_CMAKE,        "--install",
                                BIRDS_BUILD_FOLDER, "--prefix",
                                installPrefix };
    command.addArray (extra);
    return toolrun::run (command);
}

juce::File under (const juce::File& staging, const juce::String& installPrefix, const juce::String& path)
{
    return juce::File (staging.getFullPathName() + installPrefix).getChildFile (path);
}

// The driver's facts of one kind ("window ", "exit "), in the order it reported them, joined by " | ".
std::string facts (const juce::String& output, const juce::String& kind, bool sorted = false)
{
    juce::StringArray found;
    for (const auto& line : toolrun::lines (output))
        if (line.startsWith (kind))
            found.add (line.fromFirstOccurrenceOf (kind, false, false));
    if (sorted)
        found.sort (false);
    return found.joinIntoString (" | ").toStdString();
}

// A home folder of its own for one run of the app.
struct Home
{
    juce::TemporaryFile folder;
    juce::File root = folder.getFile();
    juce::File settings = root.getChildFile (".config/Zorvel Birds.settings");

    Home() { root.getChildFile (".config").createDirectory(); }
    ~Home() { root.deleteRecursively(); }

    std::unique_ptr<juce::PropertiesFile> settingsFile() const
    {
        return std::make_unique<juce::PropertiesFile> (settings, juce::PropertiesFile::Options());
    }

    // The instrument state the app restores at start, as the app itself stores it.
    void saveState (const juce::XmlElement& state) const
    {
        juce::MemoryBlock data;
        juce::AudioProcessor::copyXmlToBinary (state, data);
        auto file = settingsFile();
        file->setValue ("filterState", data.toBase64Encoding());
        file->saveIfNeeded();
    }

    std::unique_ptr<juce::XmlElement> savedState() const
    {
        juce::MemoryBlock data;
        if (! data.fromBase64Encoding (settingsFile()->getValue ("filterState")))
            return {};
        return juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
    }

    // Runs the app found through PATH in `bin`, as the shell finds `zorvel-birds`, until the window
    // matching `awaited` is up, then sends SIGTERM; returns the driver's report.
    toolrun::Result runApp (const juce::File& bin, const juce::String& awaited) const
    {
        const auto path = bin.getFullPathName() + ":"
                          + juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
        return toolrun::run ({ "/usr/bin/env", "HOME=" + root.getFullPathName(),
                               "XDG_CONFIG_HOME=" + root.getChildFile (".config").getFullPathName(), "PATH=" + path,
                               "bash", BIRDS_OWN_DISPLAY, "-screen", "0", "1280x800x24", "--", "bash", BIRDS_APP_DRIVER,
                               awaited, "zorvel-birds" },
                             60000);
    }
};

class InstalledApp : public testing::Test
{
public:
    static void SetUpTestSuite()
    {
        staging = std::make_unique<juce::TemporaryFile>();
        staging->getFile().createDirectory();
        installOutput = install (staging->getFile(), prefix).output;
    }

    static void TearDownTestSuite()
    {
        staging->getFile().deleteRecursively();
        staging.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE (installed ("lib/zorvel-birds/Zorvel Birds").existsAsFile()) << installOutput;
        for (const auto* tool : { BIRDS_XVFB, BIRDS_XDOTOOL, BIRDS_DESKTOP_FILE_VALIDATE })
            ASSERT_TRUE (juce::File::isAbsolutePath (tool) && juce::File (tool).existsAsFile())
                << "missing tool (tools/install-deps.sh installs it): " << tool;
    }

    static juce::File installed (const juce::String& path) { return under (staging->getFile(), prefix, path); }

    static inline std::unique_ptr<juce::TemporaryFile> staging;
    static inline juce::String installOutput;
};
} // namespace

TEST_F (InstalledApp, theProgramItsBankAndALinkForTheShellAreInstalledUnderThePrefix)
{
    const auto program = installed ("lib/zorvel-birds/Zorvel Birds");
    EXPECT_EQ (::access (program.getFullPathName().toRawUTF8(), X_OK), 0);

    const auto link = installed ("bin/zorvel-birds");
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (link.getNativeLinkedTarget(), "../lib/zorvel-birds/Zorvel Birds");

    EXPECT_EQ (BirdBank::load (installed ("lib/zorvel-birds/Zorvel Birds.bank"))->size(), 65);
}

TEST_F (InstalledApp, theDesktopEntryStartsTheLinkShowsTheIconAndPassesDesktopFileValidate)
{
    const auto entry = installed ("share/applications/zorvel-birds.desktop");
    const auto lines = juce::StringArray::fromLines (entry.loadFileAsString());
    EXPECT_EQ (lines[0], "[Desktop Entry]");
    for (const auto* expected :
         { "Type=Application", "Name=Zorvel Birds", "Exec=\"/opt/zorvel-test/bin/zorvel-birds\"", "Icon=zorvel-birds",
           "Categories=AudioVideo;Audio;Music;", "Comment=Play bird recordings from a MIDI keyboard" })
        EXPECT_TRUE (lines.contains (expected)) << expected << "\n" << entry.loadFileAsString();

    const auto validation = toolrun::run ({ BIRDS_DESKTOP_FILE_VALIDATE, entry.getFullPathName() });
    EXPECT_EQ (validation.exitCode, 0);
    EXPECT_EQ (validation.output, "");
}

TEST_F (InstalledApp, theIconIsTheBrandLogoAtEverySizeTheHicolorThemeOffers)
{
    for (const int size : { 16, 22, 24, 32, 48, 64, 128, 256, 512 })
    {
        const auto file = installed ("share/icons/hicolor/" + juce::String (size) + "x" + juce::String (size)
                                     + "/apps/zorvel-birds.png");
        const auto image = juce::ImageFileFormat::loadFrom (file);
        ASSERT_TRUE (image.isValid()) << file.getFullPathName();
        EXPECT_EQ (image.getWidth(), size);
        EXPECT_EQ (image.getHeight(), size);
        // The logo is a round medallion: solid in the middle, clear in the corners.
        EXPECT_EQ (image.getPixelAt (size / 2, size / 2).getAlpha(), 255) << size;
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << size;
    }
    EXPECT_TRUE (installed ("share/icons/hicolor/scalable/apps/zorvel-birds.svg").existsAsFile());
}

TEST_F (InstalledApp, aPrefixWithASpaceAndADollarIsQuotedSoTheEntryStillValidates)
{
    const juce::TemporaryFile otherStaging;
    const juce::String oddPrefix = "/opt/zorvel birds $HOME";
    const auto result = install (otherStaging.getFile(), oddPrefix, { "--component", "Standalone" });
    const auto entry = under (otherStaging.getFile(), oddPrefix, "share/applications/zorvel-birds.desktop");
    ASSERT_TRUE (entry.existsAsFile()) << result.output;

    const auto lines = juce::StringArray::fromLines (entry.loadFileAsString());
    EXPECT_TRUE (lines.contains ("Exec=\"/opt/zorvel birds \\\\$HOME/bin/zorvel-birds\"")) << entry.loadFileAsString();
    const auto validation = toolrun::run ({ BIRDS_DESKTOP_FILE_VALIDATE, entry.getFullPathName() });
    EXPECT_EQ (validation.exitCode, 0);
    EXPECT_EQ (validation.output, "");
    otherStaging.getFile().deleteRecursively();
}

TEST_F (InstalledApp, startedByNameTheAppFindsItsBankThroughTheLinkAndQuitsInOrderOnSigterm)
{
    // The app is asked to restore the last bird of the bank by its identity: only a bank with all
    // 65 recordings, in the installed order, puts that bird at position 64.
    const auto bank = BirdBank::load (installed ("lib/zorvel-birds/Zorvel Birds.bank"));
    ASSERT_EQ (bank->size(), 65);
    const auto lastBird = bank->at (64)->id;
    const Home home;
    juce::XmlElement state ("ZorvelBirds");
    state.setAttribute ("birdID", lastBird);
    auto* species = state.createNewChildElement ("PARAM");
    species->setAttribute ("id", "species");
    species->setAttribute ("value", 0.0);
    home.saveState (state);

    const auto report = home.runApp (installed ("bin"), "^Zorvel Birds$");

    EXPECT_EQ (facts (report.output, "window "), "Zorvel Birds") << report.output;
    EXPECT_EQ (facts (report.output, "exit "), "0") << report.output;
    const auto saved = home.savedState();
    ASSERT_NE (saved, nullptr) << report.output;
    EXPECT_EQ (saved->getStringAttribute ("birdID"), lastBird);
    const auto* savedSpecies = saved->getChildByAttribute ("id", "species");
    ASSERT_NE (savedSpecies, nullptr);
    EXPECT_EQ (savedSpecies->getDoubleAttribute ("value", -1.0), 64.0);
}

TEST_F (InstalledApp, withoutItsBankTheAppSaysSoOnceInTheInterfaceLanguageAndStillQuitsInOrder)
{
    // The same program, installed without a bank.
    const juce::TemporaryFile bare;
    const auto program = bare.getFile().getChildFile ("lib/zorvel-birds/Zorvel Birds");
    program.getParentDirectory().createDirectory();
    ASSERT_TRUE (installed ("lib/zorvel-birds/Zorvel Birds").copyFileTo (program));
    program.setExecutePermission (true);
    bare.getFile().getChildFile ("bin").createDirectory();
    juce::File::createSymbolicLink (bare.getFile().getChildFile ("bin/zorvel-birds"),
                                    "../lib/zorvel-birds/Zorvel Birds", true);
    const Home home;
    const auto languageFile = home.root.getChildFile (".config/Plovek Company/Zorvel Birds/language.txt");
    languageFile.getParentDirectory().createDirectory();
    languageFile.replaceWithText ("de\n");

    const auto report = home.runApp (bare.getFile().getChildFile ("bin"), "Keine Arten");

    EXPECT_EQ (facts (report.output, "window ", true), "Keine Arten verfügbar | Zorvel Birds") << report.output;
    EXPECT_EQ (facts (report.output, "exit "), "0") << report.output;
    bare.getFile().deleteRecursively();
}
