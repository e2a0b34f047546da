// A user's own recordings through the bank tool, as a user runs it: damaged files refused where they
// break, damaged sound reported, nothing an input or an interruption can lose, spreadsheet catalogues,
// hostile names, and the commands that start and install a bank.

#include "ToolPaths.h"
#include "ToolRun.h"

#include "bank/BirdBank.h"
#include "bank/Lv2Description.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <random>
#include <sys/mount.h>

namespace
{
// The sample rate of the recordings written here, so (int) rate frames last one second.
constexpr double rate = 48000.0;

// Chooses by extension, ignoring case; a name that ends in neither .flac nor .ogg gets the WAV
// format.
std::unique_ptr<juce::AudioFormat> formatFor (const juce::File& file)
{
    const auto extension = file.getFileExtension().toLowerCase();
    if (extension == ".flac")
        return std::make_unique<juce::FlacAudioFormat>();
    if (extension == ".ogg")
        return std::make_unique<juce::OggVorbisAudioFormat>();
    return std::make_unique<juce::WavAudioFormat>();
}

// Writes `channels` of `frames` frames, each sample from `sample (channel, frame)`.
void writeRecording (const juce::File& file, int channels, int frames, int bits,
                     const std::function<float (int, int)>& sample)
{
    // A JUCE FileOutputStream appends to a file that already exists, so an old one has to go
    // first.
    file.deleteFile();
    // Lets a test write into a subfolder, such as "sub/...", without creating it beforehand.
    file.getParentDirectory().createDirectory();
    auto format = formatFor (file);
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    // The last argument is a quality index: 5 for Ogg Vorbis, 0 for the other formats.
    std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (
        stream.get(), rate, (unsigned int) channels, bits, {}, file.hasFileExtension (".ogg") ? 5 : 0));
    ASSERT_NE (writer, nullptr) << file.getFullPathName();
    // A writer that was created owns the stream and deletes it, so the unique_ptr must let go. The
    // release comes after the check because a failed creation leaves the stream with the caller.
    stream.release();
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, sample (c, i));
    // The writer is destroyed on return, which completes the file, so a caller can cut or read it
    // straight away.
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

// An 880 Hz sine with a peak of 0.5, about -6 dBFS. The unused channel parameter gives it the
// signature writeRecording expects, and it makes every channel the same.
float tone (int, int frame)
{
    return 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 880.0 * frame / rate);
}

// The first `fraction` of a file's bytes, as a cut download leaves it.
void cut (const juce::File& from, const juce::File& to, double fraction, juce::int64 atMost = -1)
{
    // The kept size is rounded down to whole bytes. A negative atMost sets no limit; otherwise the
    // smaller size wins, so a fraction of 1.0 with atMost 4000 keeps the first 4000 bytes of a
    // longer file.
    juce::MemoryBlock bytes;
    from.loadFileAsData (bytes);
    auto keep = (size_t) ((double) bytes.getSize() * fraction);
    if (atMost >= 0)
        keep = std::min (keep, (size_t) atMost);
    to.replaceWithData (bytes.getData(), keep);
}

// Quotes a path for the shell script of the full-disk test. A double quote, dollar sign, backquote
// or backslash in the path would still be special to the shell, so the path must hold none.
juce::String quoted (const juce::String& path)
{
    return "\"" + path + "\"";
}

// A folder of small recordings made here, one per fault the tool must catch.
struct Recordings : testing::Test
{
    // Has to be declared before folder, whose initialiser asks it for the path. Catalogues and
    // banks go directly in here, beside the recordings folder and not inside it.
    toolrun::UniqueFolder temporary;
    juce::File folder = temporary.getFile().getChildFile ("recordings");

    // Runs before each test, so a test may add or change files without affecting the next one. The
    // whole files are written before the cut ones, which are made from their bytes.
    void SetUp() override
    {
        folder.createDirectory();
        const int frames = (int) rate; // one second
        writeRecording (file ("good.wav"), 1, frames, 16, tone);
        writeRecording (file ("good24.wav"), 1, frames, 24, tone);
        writeRecording (file ("whole.flac"), 1, frames * 2, 16, tone);
        writeRecording (file ("whole.ogg"), 1, frames * 2, 32, tone);
        cut (file ("whole.flac"), file ("flac-start.flac"), 1.0, 4000);
        cut (file ("whole.flac"), file ("flac-60.flac"), 0.6);
        cut (file ("good.wav"), file ("wav-half.wav"), 0.5);
        cut (file ("whole.ogg"), file ("ogg-60.ogg"), 0.6);
        // The right channel is the left one negated, so each channel is loud by itself while their
        // sum is zero in every frame.
        writeRecording (file ("cancelling.wav"), 2, frames, 16,
                        [] (int channel, int frame) { return channel == 0 ? tone (0, frame) : -tone (0, frame); });
        // The peak is 4.0 × 0.5 = 2.0, which is the +6.0 dBFS the build is expected to report.
        // JUCE writes 32-bit WAV as floating point, so samples above 1.0 are not clipped on the
        // way to the file.
        writeRecording (file ("loud.wav"), 1, frames, 32, [] (int, int frame) { return 4.0f * tone (0, frame); });
        // A fixed seed gives the same noise on each run. The samples are -0.00003, 0 or 0.00003,
        // about one step of a 16-bit file, so 24 bits are used to store them with detail to spare.
        std::minstd_rand random (7);
        writeRecording (file ("dither.wav"), 1, frames, 24, [&random] (int, int) {
            return (float) (random() % 3) * 0.00003f - 0.00003f; // about -90 dBFS
        });
    }

    juce::File file (const char* name) const { return folder.getChildFile (name); }

    // The null line ending makes JUCE write the text as it stands. With the default it would turn
    // line ends into CRLF, and the tests of line ends and control characters would no longer test
    // what they spell out. A second call with the same name replaces the first catalogue.
    juce::File catalogue (const juce::String& text, const char* name = "catalogue.csv") const
    {
        auto f = temporary.getFile().getChildFile (name);
        f.replaceWithText (text, false, false, nullptr);
        return f;
    }

    // One path for the whole test: a later build in the same test meets the bank an earlier one
    // left, unless the test deletes it.
    juce::File output() const { return temporary.getFile().getChildFile ("out.bank"); }

    // Puts the tool's path before the arguments and keeps standard output and standard error
    // apart, because several tests check which of the two a message went to.
    toolrun::SeparateResult bankTool (const juce::StringArray& arguments) const
    {
        juce::StringArray command { BIRDS_BANK_TOOL };
        command.addArray (arguments);
        return toolrun::runIn (temporary.getFile(), command, toolrun::currentEnvironment());
    }

    toolrun::SeparateResult build (const juce::File& catalogueFile, const juce::File& out) const
    {
        return bankTool ({ "build", folder.getFullPathName(), catalogueFile.getFullPathName(), out.getFullPathName() });
    }

    // Builds from a catalogue with a single row, for example "bird,Bird,good.wav". The name goes
    // in unquoted, so it must contain no comma or quote.
    toolrun::SeparateResult buildOne (const char* recordingName) const
    {
        return build (catalogue ("id,name,file\nbird,Bird," + juce::String (recordingName) + "\n"), output());
    }
};

TEST_F (Recordings, aDamagedRecordingIsRefusedNamingTheFileAndWhereItBreaks)
{
    // Half of a one-second WAV ends at about 0.5 s, so its message can be checked up to "0.". In
    // the compressed files a share of the bytes does not map to an exact time, so only the wording
    // is checked.
    const std::pair<const char*, const char*> cases[] = {
        { "flac-start.flac", "breaks at" }, // the first 4,000 bytes of a FLAC
        { "flac-60.flac", "breaks at" },
        { "wav-half.wav", "breaks at 0." },
        { "ogg-60.ogg", "breaks at" },
    };
    for (const auto& [name, expected] : cases)
    {
        SCOPED_TRACE (name);
        const auto result = buildOne (name);
        EXPECT_EQ (result.exitCode, 1) << result.out << result.err;
        EXPECT_TRUE (result.err.contains (juce::String (name) + " is damaged")) << result.err;
        EXPECT_TRUE (result.err.contains (expected)) << result.err;
        EXPECT_FALSE (output().exists());
        EXPECT_EQ (temporary.getFile().findChildFiles (juce::File::findFiles, false, "*.bank").size(), 0)
            << "no temporary file is left";
    }
    // The counterpart of the cases above: the undamaged sources build, so the refusals come from
    // the cuts and not from the format.
    for (const char* whole : { "whole.flac", "whole.ogg", "good.wav" })
        EXPECT_EQ (buildOne (whole).exitCode, 0) << whole;
}

TEST_F (Recordings, damagedSoundIsReportedByBuildAndCheckNamingTheFile)
{
    struct Case
    {
        const char* file;
        const char* buildSays;
        const char* checkSays; // empty: check cannot hear it in the stored mono recording
    };
    // The build sees the source file and can name its channels and its peak. Check sees only the
    // bank, where the cancelled stereo file has become a near-silent mono recording, so the two
    // commands word the same fault differently.
    const Case cases[] = {
        { "cancelling.wav", "cancelling.wav: its 2 channels cancel when folded to mono", "near silence" },
        { "loud.wav", "loud.wav: samples past full scale (peak +6.0 dBFS", "" },
        { "dither.wav", "the recording is near silence", "the recording is near silence" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        const auto built = buildOne (c.file);
        // Faulty sound is a warning and not an error: the bank is still written, and the check
        // below loads it.
        EXPECT_EQ (built.exitCode, 0) << built.err;
        EXPECT_TRUE (built.err.contains ("warning: ")) << built.err;
        EXPECT_TRUE (built.err.contains (c.buildSays)) << built.err;
        const auto checked = bankTool ({ "check", output().getFullPathName() });
        EXPECT_EQ (checked.exitCode, 0);
        // Tests the first character, so an empty string skips the comparison.
        if (*c.checkSays != 0)
        {
            EXPECT_TRUE (checked.err.contains (c.checkSays)) << checked.err;
        }
        EXPECT_TRUE (checked.out.contains ("loads completely")) << checked.out;
    }
    // An ordinary recording gives no warning at all, which shows that the warnings above come from
    // the sound.
    const auto clean = buildOne ("good.wav");
    EXPECT_FALSE (clean.err.contains ("warning")) << clean.err;
}

TEST_F (Recordings, theOutputIsNeverOneOfTheInputsThroughALinkEither)
{
    const auto list = catalogue ("id,name,file\nbird,Bird,good.wav\n");
    // In JUCE the file the call is made on is the target, and the argument is the link to create.
    // The links end in .bank, so the name alone does not reveal that they lead to an input.
    file ("good.wav").createSymbolicLink (temporary.getFile().getChildFile ("link-to-recording.bank"), true);
    list.createSymbolicLink (temporary.getFile().getChildFile ("link-to-catalogue.bank"), true);
    const auto notABank = temporary.getFile().getChildFile ("notes.txt");
    notABank.replaceWithText ("my notes");
    const auto archive = temporary.getFile().getChildFile ("photos.zip");
    {
        // The inner block closes the output stream before the archive is read back below. The
        // builder takes ownership of the memory stream, whose length 7 is that of "a photo".
        juce::ZipFile::Builder builder;
        builder.addEntry (new juce::MemoryInputStream ("a photo", 7, true), 0, "photo.jpg", juce::Time());
        juce::FileOutputStream out (archive);
        builder.writeToStream (out, nullptr);
    }
    juce::MemoryBlock archiveBefore;
    archive.loadFileAsData (archiveBefore);
    // Both inputs directly, both again through links, and two existing files that are no bank. The
    // build has to refuse each of them.
    const juce::File outputs[] = { list,
                                   file ("good.wav"),
                                   temporary.getFile().getChildFile ("link-to-recording.bank"),
                                   temporary.getFile().getChildFile ("link-to-catalogue.bank"),
                                   notABank,
                                   archive };
    juce::MemoryBlock recordingBefore;
    file ("good.wav").loadFileAsData (recordingBefore);
    const auto catalogueBefore = list.loadFileAsString();
    for (const auto& out : outputs)
    {
        SCOPED_TRACE (out.getFileName());
        const auto result = build (list, out);
        EXPECT_EQ (result.exitCode, 1);
        EXPECT_EQ (toolrun::lines (result.err).size(), 1) << result.err;
        // Compared after each attempt and not once at the end, so a failure names the output that
        // caused it.
        juce::MemoryBlock recordingAfter;
        file ("good.wav").loadFileAsData (recordingAfter);
        EXPECT_EQ (recordingAfter, recordingBefore);
        EXPECT_EQ (list.loadFileAsString(), catalogueBefore);
    }
    EXPECT_EQ (notABank.loadFileAsString(), "my notes");
    juce::MemoryBlock archiveAfter;
    archive.loadFileAsData (archiveAfter);
    EXPECT_EQ (archiveAfter, archiveBefore) << "a ZIP archive that is no bank is the user's";

    // A bank already there is what a build replaces.
    ASSERT_EQ (build (list, output()).exitCode, 0);
    // The first build creates the file, and this one finds a real bank there and may replace it.
    EXPECT_EQ (build (list, output()).exitCode, 0);
}

TEST_F (Recordings, spreadsheetCataloguesAreRead)
{
    const juce::String bom = juce::String::fromUTF8 ("\xef\xbb\xbf");
    // The name "Zorzal, el americano" is not quoted, so a reader that also split at commas in a
    // semicolon file would shift its columns. The tab case does the same with "A, with a comma".
    // Each text describes two recordings, so the blank rows in the last case must not count.
    const std::pair<const char*, juce::String> cases[] = {
        { "semicolons",
          "id;name;scientific;file\na;Zorzal, el americano;Turdus migratorius;good.wav\nb;B;;good24.wav\n" },
        { "tabs", "id\tname\tfile\na\tA, with a comma\tgood.wav\nb\tB\tgood24.wav\n" },
        { "byte-order mark and CRLF", bom + "id,name,file\r\na,A,good.wav\r\nb,B,good24.wav\r\n" },
        { "trailing empty rows", "id,name,file\na,A,good.wav\nb,B,good24.wav\n,,\n,,\n\n" },
    };
    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE (what);
        // Without this, a bank left by the previous case could satisfy the size check below.
        output().deleteFile();
        const auto result = build (catalogue (text), output());
        EXPECT_EQ (result.exitCode, 0) << result.err;
        EXPECT_EQ (BirdBank::load (output())->size(), 2);
    }
    // A vertical bar is not an accepted separator. The message has to name the ones that are, so
    // the user can correct the file.
    const auto refused = build (catalogue ("id|name|file\na|A|good.wav\n"), output());
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_TRUE (refused.err.contains ("separated by commas, semicolons or tabs")) << refused.err;
}

TEST_F (Recordings, aMisspeltFileNameGetsADidYouMean)
{
    // One letter short of good.wav, which is in the folder, so there is a close name to suggest.
    const auto result = buildOne ("god.wav");
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.err.contains ("did you mean \"good.wav\"?")) << result.err;
}

TEST_F (Recordings, recordingsKeepTheirBitDepthUnlessTold)
{
    // Sources of 16, 24 and 32 bits, in that order. The rows read below follow the catalogue, and
    // the 32-bit source is expected to be stored at 24.
    const auto list = catalogue ("id,name,file\na,A,good.wav\nb,B,good24.wav\nc,C,loud.wav\n");
    ASSERT_EQ (build (list, output()).exitCode, 0);
    const auto listed = bankTool ({ "list", output().getFullPathName() });
    const auto rows = toolrun::lines (listed.out);
    // An assertion that stops the test, because the lines after it index the rows.
    ASSERT_GE (rows.size(), 4) << listed.out;
    EXPECT_TRUE (rows[0].endsWith ("16 bits")) << rows[0];
    EXPECT_TRUE (rows[1].endsWith ("24 bits")) << rows[1];
    EXPECT_TRUE (rows[2].endsWith ("24 bits")) << rows[2];
    EXPECT_FALSE (listed.out.contains ("()")) << "no empty scientific name";
    EXPECT_FALSE (listed.out.contains ("credit:")) << "no empty credit";

    // The option overrides the source: good.wav has 16 bits and must now be listed with 24.
    ASSERT_EQ (bankTool ({ "build", folder.getFullPathName(), list.getFullPathName(), output().getFullPathName(),
                           "--bits", "24" })
                   .exitCode,
               0);
    EXPECT_TRUE (toolrun::lines (bankTool ({ "list", output().getFullPathName() }).out)[0].endsWith ("24 bits"));
}

TEST_F (Recordings, checkPrintsFailuresOnStandardError)
{
    // Plain text under a bank's name. The failure has to reach standard error while standard
    // output stays empty, so a script reading the output never takes the error for a result.
    output().replaceWithText ("not a bank");
    const auto result = bankTool ({ "check", output().getFullPathName() });
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.out.isEmpty()) << result.out;
    EXPECT_TRUE (result.err.contains ("error: not a ZIP archive")) << result.err;
}

// Names that end a Turtle string, a CSV field or a JSON string early, or hide a line in it.
const char* const hostileNames[] = {
    "Quote \" inside", "Back\\slash \\\" both", "Line\nbreak", "Tab\tand \"\"\" triple", "<tag attr='x'> & ; , \r\n\"",
};

// Quotes each name as CSV requires, doubling the quotes inside it: Quote " inside becomes "Quote
// "" inside". Each name serves as both name and scientific name, and the ids run from hostile-1 to
// hostile-5, which the render test relies on.
juce::String hostileCatalogue()
{
    juce::String text = "id,name,scientific,file\n";
    int n = 0;
    for (const char* name : hostileNames)
        text << "hostile-" << ++n << ",\"" << juce::String (name).replace ("\"", "\"\"") << "\",\""
             << juce::String (name).replace ("\"", "\"\"") << "\",good.wav\n";
    return text;
}

TEST_F (Recordings, hostileNamesComeBackAsTheyWere)
{
    ASSERT_EQ (build (catalogue (hostileCatalogue()), output()).exitCode, 0);
    const auto bank = BirdBank::load (output());
    // Stops here if the size differs, since the loop uses one index for the bank and the list of
    // names. It also relies on the bank keeping the catalogue's order.
    ASSERT_EQ (bank->size(), (int) std::size (hostileNames));
    for (int i = 0; i < bank->size(); ++i)
    {
        EXPECT_EQ (bank->at (i)->name, juce::String (hostileNames[i]));
        EXPECT_EQ (bank->at (i)->scientific, juce::String (hostileNames[i]));
    }
}

// A build long enough to be interrupted while it writes: the signal is sent once the temporary file
// is there, and neither it nor an output is left.
TEST_F (Recordings, anInterruptedBuildLeavesNoTemporaryFile)
{
    juce::String text = "id,name,file\n";
    // One minute of 16-bit stereo is 48000 × 60 × 4 = 11,520,000 bytes of samples. Sixty rows use
    // it, so the build handles about 691 MB of sound, which leaves time for the signal to arrive.
    writeRecording (file ("long.wav"), 2, (int) rate * 60, 16, tone);
    for (int i = 0; i < 60; ++i)
        text << "r" << i << ",R" << i << ",long.wav\n";
    const auto list = catalogue (text);
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
    {
        SCOPED_TRACE (signal);
        // Owns the argument strings, while argv below holds bare pointers into them. Nothing may
        // be added to or removed from it once those pointers are taken.
        std::vector<std::string> storage { BIRDS_BANK_TOOL, "build", folder.getFullPathName().toStdString(),
                                           list.getFullPathName().toStdString(),
                                           output().getFullPathName().toStdString() };
        std::vector<char*> argv;
        for (auto& s : storage)
            argv.push_back (s.data());
        // posix_spawn finds the end of the argument list by this null pointer.
        argv.push_back (nullptr);
        pid_t pid = 0;
        ASSERT_EQ (posix_spawn (&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        // Searches afresh on each call, so the same lambda serves to wait for the file to appear
        // and later to show that it is gone.
        auto temporaries = [&] {
            return temporary.getFile().findChildFiles (juce::File::findFiles, false, "out*temp*");
        };
        bool appeared = false;
        int status = 0;
        // Polls until the temporary file exists. If the build ends first, waitpid returns its pid
        // and the loop stops instead of spinning for ever.
        while (! appeared)
        {
            appeared = ! temporaries().isEmpty();
            // The child is collected only if no file was seen. When one was seen it has not been
            // waited for, so its pid still belongs to it when the signal is sent.
            if (! appeared && waitpid (pid, &status, WNOHANG) == pid)
                break;
            std::this_thread::yield();
        }
        ASSERT_TRUE (appeared) << "the build ended before writing";
        kill (pid, signal);
        // Waits for the child to end before looking for files, since its clean-up may still be
        // running just after the signal.
        ASSERT_EQ (waitpid (pid, &status, 0), pid);
        // True only if the signal itself ended the process. A tool that cleaned up and then
        // returned an ordinary exit code would fail here, as its caller could not tell that it was
        // interrupted.
        EXPECT_TRUE (WIFSIGNALED (status));
        EXPECT_TRUE (temporaries().isEmpty()) << temporaries()[0].getFullPathName();
        EXPECT_FALSE (output().exists());
    }
}

// The disk full: a build onto a tmpfs of 1 MiB, mounted in a user and mount namespace of the test's
// own where the system lets it make one.
TEST_F (Recordings, aFullDiskFailsTheBuildAndLeavesNothing)
{
    const auto small = temporary.getFile().getChildFile ("small");
    small.createDirectory();
    // A harmless trial run that creates the same two namespaces and does nothing in them. If that
    // is not permitted the test is skipped, because the build could not be given its small disk.
    const auto probe = toolrun::runIn (temporary.getFile(), { "/usr/bin/unshare", "-rm", "/bin/true" },
                                       toolrun::currentEnvironment());
    if (probe.exitCode != 0)
        GTEST_SKIP() << "this system lets no user mount a tmpfs (unshare -rm: " << probe.err.trim() << ")";
    // Each row uses one second of 24-bit mono, 48000 × 3 = 144,000 bytes of samples. Four rows
    // make 576,000 bytes, more than twice the 262,144 bytes of the mount below.
    juce::String text = "id,name,file\n";
    for (int i = 0; i < 4; ++i)
        text << "r" << i << ",R" << i << ",good24.wav\n";
    const auto list = catalogue (text);
    // The mount exists only inside the namespace and ends with it, so the same shell has to list
    // the folder. The build's exit status is saved first because ls would overwrite it, and the
    // listing goes to standard error to be read together with the tool's message.
    const auto script = "mount -t tmpfs -o size=256k tmpfs " + quoted (small.getFullPathName()) + " && "
                        + quoted (BIRDS_BANK_TOOL) + " build " + quoted (folder.getFullPathName()) + " "
                        + quoted (list.getFullPathName()) + " " + quoted (small.getFullPathName() + "/out.bank")
                        + "; status=$?; ls -A " + quoted (small.getFullPathName()) + " >&2; exit $status";
    const auto result = toolrun::runIn (temporary.getFile(), { "/usr/bin/unshare", "-rm", "/bin/sh", "-c", script },
                                        toolrun::currentEnvironment());
    EXPECT_EQ (result.exitCode, 1) << result.err;
    EXPECT_TRUE (result.err.contains ("No space left on device")) << result.err;
    EXPECT_FALSE (result.err.contains ("temp")) << "the folder still holds: " << result.err;
}

TEST_F (Recordings, initStartsACatalogueThatBuilds)
{
    // Three names for the catalogue to work out: one that starts with a scientific name, one that
    // holds a common name and a comma, and one with a quote in a subfolder. 4800 frames are 0.1 s,
    // enough since only the names matter.
    writeRecording (file ("Turdus migratorius - dawn.flac"), 1, 4800, 16, tone);
    writeRecording (file ("my cuckoo, common cuckoo.wav"), 1, 4800, 16, tone);
    writeRecording (file ("sub/Quote \" here.ogg"), 1, 4800, 32, tone);
    const auto started = temporary.getFile().getChildFile ("started.csv");
    const auto result = bankTool ({ "init", folder.getFullPathName(), "--output", started.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    const auto text = started.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("id,name,scientific,attribution,license,source,modifications,file\n")) << text;
    EXPECT_TRUE (text.contains ("turdus-migratorius-dawn,Turdus migratorius - dawn,Turdus migratorius,")) << text;
    // The comma forces quotes around the name, while the id drops it. The scientific name is found
    // from "common cuckoo".
    EXPECT_TRUE (text.contains ("my-cuckoo-common-cuckoo,\"my cuckoo, common cuckoo\",Cuculus canorus,")) << text;
    EXPECT_TRUE (text.contains ("sub/Quote \"\" here.ogg")) << text;

    // Every recording in the folder, the damaged ones too: build names the first of those.
    const auto built = build (started, output());
    EXPECT_EQ (built.exitCode, 1);
    EXPECT_TRUE (built.err.contains ("is damaged")) << built.err;

    // A user may have filled in the first catalogue by hand, so a second run has to fail and leave
    // the text unchanged.
    const auto again = bankTool ({ "init", folder.getFullPathName(), "--output", started.getFullPathName() });
    EXPECT_EQ (again.exitCode, 1) << "an existing catalogue is kept";
    EXPECT_EQ (started.loadFileAsString(), text);
}
} // namespace

namespace
{
// A copy of the built LV2 bundle, the VST3 bundle's folders and an app folder, in the test's folder.
struct InstalledCopies : Recordings
{
    // These members are initialised after the base class, so temporary already exists, and each
    // path is built from the one above it.
    juce::File places = temporary.getFile().getChildFile ("installed");
    juce::File vst3 = places.getChildFile ("vst3/Zorvel Birds.vst3");
    juce::File lv2 = places.getChildFile ("lv2/Zorvel Birds.lv2");
    juce::File app = places.getChildFile ("app");

    void SetUp() override
    {
        // The base set-up comes first, because it writes the recordings the banks are built from.
        Recordings::SetUp();
        vst3.getChildFile ("Contents/Resources").createDirectory();
        app.createDirectory();
        // Only the parent is created here; the copy makes the bundle folder itself. Working on a
        // copy keeps the built bundle as it was, since install changes the files in it.
        lv2.getParentDirectory().createDirectory();
        ASSERT_TRUE (juce::File (BIRDS_LV2_BUNDLE).copyDirectoryTo (lv2));
    }

    // Names all three destinations, so the tool works on the test's copies. The clean flag adds
    // the option that lets install remove other banks it finds there.
    toolrun::SeparateResult install (const juce::File& bank, bool clean = false) const
    {
        juce::StringArray arguments { "install", bank.getFullPathName(), "--vst3", vst3.getFullPathName(),
                                      "--lv2",   lv2.getFullPathName(),  "--app",  app.getFullPathName() };
        if (clean)
            arguments.add ("--clean");
        return bankTool (arguments);
    }

    toolrun::SeparateResult lv2info() const
    {
        auto environment = toolrun::currentEnvironment();
        // LV2_PATH lists folders that contain bundles, so it gets the parent of the copy and not
        // the bundle itself.
        environment.add ("LV2_PATH=" + lv2.getParentDirectory().getFullPathName());
        return toolrun::runIn (temporary.getFile(), { BIRDS_LV2INFO, "https://plovek.com/plugins/zorvel-birds" },
                               environment);
    }
};
} // namespace

TEST_F (InstalledCopies, aBankWithHostileNamesInstallsAndEveryFormatStillLoadsIt)
{
    ASSERT_EQ (build (catalogue (hostileCatalogue()), output()).exitCode, 0);
    // A second bank under another name. Install must refuse because of it and leave it alone, and
    // may delete it only when told to clean.
    app.getChildFile ("My Birds.bank").replaceWithText ("an old copy");

    const auto refused = install (output());
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_TRUE (refused.err.contains ("My Birds.bank: another bank")) << refused.err;
    EXPECT_TRUE (app.getChildFile ("My Birds.bank").existsAsFile());

    const auto installed = install (output(), true);
    ASSERT_EQ (installed.exitCode, 0) << installed.out << installed.err;
    EXPECT_FALSE (app.getChildFile ("My Birds.bank").exists());
    // The bank goes into Contents/Resources for VST3, but directly into the folder for the other
    // two.
    for (const auto& folder : { vst3.getChildFile ("Contents/Resources"), lv2, app })
        EXPECT_EQ (BirdBank::load (folder.getChildFile (BirdBank::fileName))->size(), (int) std::size (hostileNames))
            << folder.getFullPathName();

    const auto info = lv2info();
    EXPECT_EQ (info.exitCode, 0);
    // A name that broke out of its string would make the description invalid Turtle, and the
    // parser would complain here.
    EXPECT_TRUE (info.err.isEmpty()) << info.err;
    EXPECT_TRUE (info.out.contains ("Zorvel Birds")) << info.out;
    // The description lists the bank's names, every character of them, as a host reads them back.
    juce::StringArray names;
    for (const char* name : hostileNames)
        names.add (name);
    EXPECT_EQ (lv2description::describedSpecies (lv2), std::optional<juce::StringArray> (names));

    // The species are the bank's, to the host and to a render through it.
    const auto rendered = temporary.getFile().getChildFile ("hostile.wav");
    // hostile-5 is the last of the five ids and carries the name with a tag, CRLF and a closing
    // quote. The species is chosen by id, so the name needs no quoting on the command line.
    const auto render = toolrun::runIn (temporary.getFile(),
                                        { BIRDS_RENDER_TOOL, "--format", "lv2", "--bundle", lv2.getFullPathName(),
                                          "--species", "hostile-5", "--note", "60", "--length", "0.2", "--tail", "0",
                                          "-o", rendered.getFullPathName() },
                                        toolrun::currentEnvironment());
    EXPECT_EQ (render.exitCode, 0) << render.err;
    EXPECT_TRUE (rendered.existsAsFile());
    EXPECT_TRUE (
        render.err.contains ("bank: " + lv2.getChildFile (BirdBank::fileName).getFullPathName() + ", 5 species"))
        << render.err;
    EXPECT_FALSE (render.err.contains ("warning")) << render.err;
}

TEST_F (InstalledCopies, aStaleLv2DescriptionIsReportedByTheRender)
{
    // The bank changed behind the description's back, as a copy without install leaves it.
    ASSERT_EQ (build (catalogue ("id,name,file\na,First,good.wav\nb,Second,good24.wav\nc,Third,good.wav\n"), output())
                   .exitCode,
               0);
    // Copies the bank alone. The description in the bundle is still the one it was built with,
    // which lists 65 species while this bank has 3.
    ASSERT_TRUE (output().copyFileTo (lv2.getChildFile (BirdBank::fileName)));
    const auto rendered = temporary.getFile().getChildFile ("stale.wav");
    const auto render = toolrun::runIn (temporary.getFile(),
                                        { BIRDS_RENDER_TOOL, "--format", "lv2", "--bundle", lv2.getFullPathName(),
                                          "--species", "c", "--note", "60", "--length", "0.1", "--tail", "0", "-o",
                                          rendered.getFullPathName() },
                                        toolrun::currentEnvironment());
    EXPECT_TRUE (
        render.err.contains ("bank: " + lv2.getChildFile (BirdBank::fileName).getFullPathName() + ", 3 species"))
        << render.err;
    EXPECT_TRUE (
        render.err.contains ("warning: the LV2 description of this bundle lists 65 species, but its bank has 3"))
        << render.err;
    EXPECT_TRUE (render.err.contains ("run zorvel-bank install")) << render.err;

    // Install brings the description into line with the bank, so the comparison returns an empty
    // string, its sign for a match.
    ASSERT_EQ (install (output()).exitCode, 0);
    EXPECT_EQ (lv2description::mismatch (lv2, BirdBank::load (output())->names()), "");
}

TEST (Lv2Description, theSpeciesListIsReadBackFromTheTurtleWithItsEscapesUndone)
{
    toolrun::UniqueFolder bundle;
    // The labels "Especie" and "Ganancia" belong to the parameters and must not be taken for
    // species. The full stop inside the third label must not end the statement, and the value 1.5
    // shows that the points need not be numbered in whole steps.
    bundle.getFile()
        .getChildFile (lv2description::fileName)
        .replaceWithText (R"(@prefix lv2: <http://lv2plug.in/ns/lv2core#> .

plug:species
	a lv2:Parameter ;
	rdfs:label "Especie" ;
	lv2:default 1 ;
	lv2:maximum 2	 ;
	lv2:scalePoint [
		rdfs:label "Quote \" and \\ backslash" ;
		rdf:value 0 ;
	], [
		rdfs:label "Line\nbreak\ttab \u0001" ;
		rdf:value 1.5 ;
	], [
		rdfs:label "Plain. With a full stop" ;
		rdf:value 2 ;
	] .

plug:gain
	a lv2:Parameter ;
	rdfs:label "Ganancia" .
)");
    const juce::StringArray names { "Quote \" and \\ backslash", "Line\nbreak\ttab \x01", "Plain. With a full stop" };
    EXPECT_EQ (lv2description::describedSpecies (bundle.getFile()), std::optional<juce::StringArray> (names));
    EXPECT_EQ (lv2description::mismatch (bundle.getFile(), names), "");
    // A different count is reported before any name is compared, although "Line" differs from the
    // second label too.
    EXPECT_TRUE (lv2description::mismatch (bundle.getFile(), { "Quote \" and \\ backslash", "Line" })
                     .startsWith ("the LV2 description of this bundle lists 3 species, but its bank has 2"));
    // With equal counts the message names the species that differs, counting from 1, so index 2 is
    // reported as species 3.
    EXPECT_TRUE (lv2description::mismatch (bundle.getFile(), { names[0], names[1], "Other" })
                     .startsWith ("the LV2 description of this bundle names species 3 \"Plain. With a full stop\", "
                                  "but its bank \"Other\""));
    EXPECT_EQ (
        lv2description::mismatch (juce::File::getCurrentWorkingDirectory().getChildFile ("no-bundle-here"), names), "")
        << "no description, nothing to compare";
}

TEST_F (Recordings, namesAreShownOnTheTerminalNeverObeyed)
{
    // Holds an escape sequence that would turn a terminal red, a bell, a line break and a carriage
    // return. The quoted fields carry them through the CSV, so they reach the bank.
    const auto list = catalogue (
        "id,name,scientific,attribution,file\nbird,\"Red\x1b[31m \a bell\",\"Two\nlines\",\"a\rb\",good.wav\n");
    ASSERT_EQ (build (list, output()).exitCode, 0);
    for (const char* command : { "list", "check" })
    {
        SCOPED_TRACE (command);
        const auto result = bankTool ({ command, output().getFullPathName() });
        // Both streams together, since a raw control character would act on the terminal from
        // either.
        const auto all = result.out + result.err;
        EXPECT_FALSE (all.containsAnyOf ("\x1b\x07\r")) << all;
        if (juce::String (command) == "list")
        {
            // The double backslash means the output holds the visible characters \x1b and not the
            // escape character. The bell likewise appears as \x07 and the line break as \n.
            EXPECT_TRUE (all.contains ("Red\\x1b[31m \\x07 bell")) << all;
            EXPECT_TRUE (all.contains ("Two\\nlines")) << all;
        }
    }
}
