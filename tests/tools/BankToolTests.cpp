#include "ToolPaths.h"
#include "ToolRun.h"
#include "bank/ForgedZip.h"
#include "support/TestBanks.h"

#include "bank/BirdBank.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr double pi = 3.14159265358979323846;

// One recording written for the round trip, in one of the formats a user may bring.
struct Fixture
{
    const char* id;
    const char* file; // relative to the recordings folder
    const char* format;
    double rate;
    int channels;
    int frames;
    int bits;
    bool lossless;
};

const Fixture fixtures[] = {
    { "wav-mono", "wav-mono.wav", "wav", 48000, 1, 24000, 16, true },
    { "flac-mono", "sub/flac-mono.flac", "flac", 44100, 1, 22050, 24, true },
    { "ogg-stereo", "ogg-stereo.ogg", "ogg", 22050, 2, 11025, 32, false },
    { "aiff-mono", "aiff-mono.aiff", "aiff", 96000, 1, 9600, 24, true },
    { "wav-stereo", "wav-stereo.wav", "wav", 32000, 2, 8000, 24, true },
    { "wav-quad", "wav-quad.wav", "wav", 48000, 4, 4800, 16, true },
    { "wav-lowest", "wav-lowest.wav", "wav", 8000, 1, 2, 16, true },
};

// Channel c of a fixture: a sine whose pitch and level differ per channel, so folding shows.
float fixtureSample (int channel, int frame, double rate)
{
    return (float) ((0.5 - 0.1 * channel) * std::sin (2.0 * pi * 440.0 * (channel + 1) * (frame + 0.5) / rate));
}

std::unique_ptr<juce::AudioFormat> formatNamed (const juce::String& name)
{
    if (name == "flac")
        return std::make_unique<juce::FlacAudioFormat>();
    if (name == "ogg")
        return std::make_unique<juce::OggVorbisAudioFormat>();
    if (name == "aiff")
        return std::make_unique<juce::AiffAudioFormat>();
    return std::make_unique<juce::WavAudioFormat>();
}

void writeAudio (const juce::File& file, const juce::String& format, double rate, int channels, int frames, int bits,
                 float (*sample) (int, int, double) = fixtureSample)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    auto audioFormat = formatNamed (format);
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (
        audioFormat->createWriterFor (stream.get(), rate, (unsigned int) channels, bits, {}, format == "ogg" ? 8 : 0));
    ASSERT_NE (writer, nullptr) << format << " " << rate;
    stream.release();
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, sample (c, i, rate));
    writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

// An attribution with a comma, quotes and an accent, to exercise the catalogue's quoting.
juce::String attribution()
{
    return juce::String::fromUTF8 ("Ana \"la pajarera\", C\xc3\xb3rdoba");
}

juce::String credit (const Fixture& f)
{
    return attribution() + "\nCC-BY-4.0\nfield notebook " + f.id + "\ntrimmed";
}

juce::String csvCatalogue()
{
    juce::String text = "id,name,scientific,attribution,license,source,modifications,file\r\n";
    for (const auto& f : fixtures)
        text << f.id << ",\"Name, " << f.id << "\",Scientific " << f.id << ",\"" << attribution().replace ("\"", "\"\"")
             << "\",CC-BY-4.0,field notebook " << f.id << ",trimmed," << f.file << "\r\n";
    return text;
}

juce::String jsonCatalogue()
{
    juce::Array<juce::var> items;
    for (const auto& f : fixtures)
    {
        auto* o = new juce::DynamicObject();
        o->setProperty ("id", f.id);
        o->setProperty ("name", juce::String ("Name, ") + f.id);
        o->setProperty ("scientific", juce::String ("Scientific ") + f.id);
        o->setProperty ("attribution", attribution());
        o->setProperty ("license", "CC-BY-4.0");
        o->setProperty ("source", juce::String ("field notebook ") + f.id);
        o->setProperty ("modifications", "trimmed");
        o->setProperty ("file", f.file);
        items.add (juce::var (o));
    }
    return juce::JSON::toString (juce::var (items));
}

// A recordings folder with every fixture in it, removed after the test.
struct Recordings : testing::Test
{
    juce::TemporaryFile folderName;
    juce::File folder;

    void SetUp() override
    {
        folder = folderName.getFile();
        ASSERT_TRUE (folder.createDirectory().wasOk());
        for (const auto& f : fixtures)
            writeAudio (folder.getChildFile (f.file), f.format, f.rate, f.channels, f.frames, f.bits);
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File write (const juce::String& name, const juce::String& text)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithText (text);
        return file;
    }

    toolrun::Result build (const juce::File& catalogue, const juce::File& output)
    {
        return toolrun::run ({ BIRDS_BANK_TOOL, "build", folder.getFullPathName(), catalogue.getFullPathName(),
                               output.getFullPathName() });
    }
};

void expectRoundTrip (const juce::File& bank)
{
    const auto loaded = BirdBank::load (bank);
    ASSERT_EQ (loaded->size(), (int) std::size (fixtures));
    for (int i = 0; i < loaded->size(); ++i)
    {
        const auto& f = fixtures[i];
        const auto& r = *loaded->at (i);
        SCOPED_TRACE (f.id);
        EXPECT_EQ (r.id, f.id);
        EXPECT_EQ (r.name, juce::String ("Name, ") + f.id);
        EXPECT_EQ (r.scientific, juce::String ("Scientific ") + f.id);
        EXPECT_EQ (r.credit, credit (f));
        EXPECT_EQ (r.sampleRate, f.rate);
        EXPECT_EQ (r.audio.getNumChannels(), 1);
        if (! f.lossless)
        {
            EXPECT_NEAR (r.audio.getNumSamples(), f.frames, 64);
            EXPECT_GT (r.audio.getRMSLevel (0, 0, r.audio.getNumSamples()), 0.1f);
            continue;
        }
        ASSERT_EQ (r.audio.getNumSamples(), f.frames);
        // Channels are averaged into the one channel the plug-in plays.
        for (int frame : { 0, 1, f.frames / 3, f.frames - 1 })
        {
            float expected = 0.0f;
            for (int c = 0; c < f.channels; ++c)
                expected += fixtureSample (c, frame, f.rate);
            EXPECT_NEAR (r.audio.getSample (0, frame), expected / (float) f.channels, 2.0e-4f) << "frame " << frame;
        }
    }
}
} // namespace

TEST_F (Recordings, aBankBuiltFromACsvCatalogueOfMixedFormatsLoadsWithEveryField)
{
    const auto bank = folder.getChildFile ("out/csv.bank");
    bank.getParentDirectory().createDirectory();
    const auto result = build (write ("catalogue.csv", csvCatalogue()), bank);
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("7 recordings")) << result.output;
    expectRoundTrip (bank);
}

TEST_F (Recordings, aBankBuiltFromAJsonCatalogueLoadsWithEveryField)
{
    const auto bank = folder.getChildFile ("json.bank");
    const auto result = build (write ("catalogue.json", jsonCatalogue()), bank);
    ASSERT_EQ (result.exitCode, 0) << result.output;
    expectRoundTrip (bank);
}

// Editors on some systems begin a UTF-8 file with a byte-order mark; the catalogue means the same.
TEST_F (Recordings, aCatalogueThatBeginsWithAByteOrderMarkBuildsAsOneWithout)
{
    for (const auto& [name, text] : { std::pair { "marked.csv", csvCatalogue() }, { "marked.json", jsonCatalogue() } })
    {
        SCOPED_TRACE (name);
        const auto catalogue = folder.getChildFile (name);
        juce::MemoryOutputStream bytes;
        bytes.write ("\xef\xbb\xbf", 3);
        bytes << text;
        ASSERT_TRUE (catalogue.replaceWithData (bytes.getData(), bytes.getDataSize()));
        const auto bank = folder.getChildFile (juce::String (name) + ".bank");
        const auto result = build (catalogue, bank);
        ASSERT_EQ (result.exitCode, 0) << result.output;
        expectRoundTrip (bank);
    }
}

TEST_F (Recordings, rebuildingTheSameRecordingsGivesTheSameBytes)
{
    const auto catalogue = write ("catalogue.csv", csvCatalogue());
    const auto first = folder.getChildFile ("first.bank"), second = folder.getChildFile ("second.bank");
    ASSERT_EQ (build (catalogue, first).exitCode, 0);
    ASSERT_EQ (build (catalogue, second).exitCode, 0);
    juce::MemoryBlock a, b;
    first.loadFileAsData (a);
    second.loadFileAsData (b);
    EXPECT_TRUE (a == b);
}

TEST_F (Recordings, listShowsEachRecordingWithItsLengthRateAndCredit)
{
    const auto bank = folder.getChildFile ("listed.bank");
    ASSERT_EQ (build (write ("catalogue.csv", csvCatalogue()), bank).exitCode, 0);
    const auto result = toolrun::run ({ BIRDS_BANK_TOOL, "list", bank.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains (
        "flac-mono  \"Name, flac-mono\"  (Scientific flac-mono)  0.50 s, 22050 frames, 44100 Hz"))
        << result.output;
    EXPECT_TRUE (result.output.contains ("CC-BY-4.0 | field notebook wav-quad | trimmed")) << result.output;
    EXPECT_TRUE (result.output.contains ("7 recordings")) << result.output;
}

// What the plug-in would refuse is refused at build time, with one line naming the row.
struct Refusal
{
    const char* name;
    const char* catalogue;   // rows after the header "id,name,file"
    const char* specialFile; // a fixture written for this case ("" for none)
    double specialRate;
    int specialFrames;
    int specialChannels;
    const char* expected[2]; // texts the one error line contains
};

const Refusal refusals[] = {
    { "duplicate id",
      "a,A,wav-mono.wav\nb,B,aiff-mono.aiff\na,C,wav-stereo.wav\n",
      "",
      0,
      0,
      0,
      { "row 4 (id \"a\")", "already used by row 2" } },
    { "missing file",
      "a,A,wav-mono.wav\nb,B,absent.wav\n",
      "",
      0,
      0,
      0,
      { "row 3 (id \"b\")", "recording not found" } },
    { "one frame",
      "a,A,wav-mono.wav\nb,B,special.wav\n",
      "special.wav",
      48000,
      1,
      1,
      { "row 3 (id \"b\")", "too short: 1 frame;" } },
    { "too long",
      "a,A,special.wav\n",
      "special.wav",
      8000,
      11520001,
      1,
      { "row 2 (id \"a\")", "too long: 11520001 frames" } },
    { "7999 Hz",
      "a,A,special.wav\n",
      "special.wav",
      7999,
      100,
      1,
      { "row 2 (id \"a\")", "7999 Hz; the lowest rate is 8000 Hz" } },
    { "not audio",
      "a,A,notes.wav\n",
      "notes.wav",
      0,
      0,
      0,
      { "row 2 (id \"a\")", "is not a WAV, FLAC, Ogg Vorbis or AIFF file" } },
    { "short row", "a,A,wav-mono.wav\nb,B\n", "", 0, 0, 0, { "row 3", "2 fields, but the header has 3" } },
    { "no id", ",A,wav-mono.wav\n", "", 0, 0, 0, { "row 2", "no id" } },
    { "no name", "a,,wav-mono.wav\n", "", 0, 0, 0, { "row 2 (id \"a\")", "no name" } },
    { "empty catalogue", "", "", 0, 0, 0, { "lists no recordings", "" } },
};

TEST_F (Recordings, buildRefusesWhatThePluginWouldRefuseNamingTheRowAndWritesNothing)
{
    for (const auto& r : refusals)
    {
        SCOPED_TRACE (r.name);
        const juce::String special (r.specialFile);
        if (special == "notes.wav")
            write (special, "these are field notes, not audio");
        else if (special.isNotEmpty())
            writeAudio (folder.getChildFile (special), "wav", r.specialRate, r.specialChannels, r.specialFrames, 8,
                        [] (int, int, double) { return 0.25f; });
        const auto bank = folder.getChildFile ("refused.bank");
        const auto result = build (write ("refused.csv", juce::String ("id,name,file\n") + r.catalogue), bank);
        EXPECT_EQ (result.exitCode, 1);
        const auto lines = toolrun::lines (result.output);
        ASSERT_EQ (lines.size(), 1) << result.output;
        for (const char* text : r.expected)
            EXPECT_TRUE (lines[0].contains (text)) << lines[0];
        EXPECT_FALSE (bank.exists());
    }
}

TEST_F (Recordings, buildFailsWithOneLineOnBadPathsAndCatalogues)
{
    const auto catalogue = write ("catalogue.csv", csvCatalogue());
    struct Case
    {
        const char* name;
        juce::StringArray arguments;
        const char* expected;
        int exitCode = 1; // 1: a bad file or value; 2: a command line the tool does not understand
    };
    const Case cases[] = {
        { "unwritable output",
          { folder.getFullPathName(), catalogue.getFullPathName(), "/nonexistent-folder/x.bank" },
          "the folder /nonexistent-folder does not exist" },
        { "missing catalogue",
          { folder.getFullPathName(), folder.getChildFile ("absent.csv").getFullPathName(), "x.bank" },
          "catalogue not found" },
        { "catalogue not an array",
          { folder.getFullPathName(), write ("object.json", "{\"id\": \"a\"}").getFullPathName(), "x.bank" },
          "must be an array of objects" },
        { "catalogue without the file column",
          { folder.getFullPathName(), write ("columns.csv", "id,name\na,A\n").getFullPathName(), "x.bank" },
          "must name at least the columns id, name and file" },
        { "missing recordings folder",
          { "/nonexistent-recordings", catalogue.getFullPathName(), "x.bank" },
          "the recordings folder does not exist" },
        { "wrong argument count", { folder.getFullPathName() }, "expected 3 arguments, got 1", 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::StringArray command { BIRDS_BANK_TOOL, "build" };
        command.addArray (c.arguments);
        const auto result = toolrun::run (command);
        EXPECT_EQ (result.exitCode, c.exitCode);
        const auto lines = toolrun::lines (result.output);
        ASSERT_EQ (lines.size(), 1) << result.output;
        EXPECT_TRUE (lines[0].contains (c.expected)) << lines[0];
    }
}

// check: broken banks, each with the fault in its second entry, and the words that name it.
TEST (BankCheck, namesTheEntryAndTheFaultOfABankThePluginWouldLoadEmpty)
{
    struct Case
    {
        const char* name;
        std::function<void (testbanks::Entry&)> breakEntry;
        juce::String catalogue;
        const char* expected;
    };
    const Case cases[] = {
        { "missing entry",
          [] (testbanks::Entry& e) { e.writeWav = false; },
          {},
          "error: entry 2 (id \"b\"): the archive has no entry \"b.wav\"" },
        { "stereo WAV",
          [] (testbanks::Entry& e) { e.channels = 2; },
          {},
          "error: entry 2 (id \"b\"): 2 channels; a recording must be mono" },
        { "1-frame WAV",
          [] (testbanks::Entry& e) { e.samples.resize (1); },
          {},
          "error: entry 2 (id \"b\"): too short: 1 frame; a recording needs at least 2 frames" },
        { "7999 Hz",
          [] (testbanks::Entry& e) { e.sampleRate = 7999.0; },
          {},
          "error: entry 2 (id \"b\"): sampled at 7999 Hz; the lowest rate is 8000 Hz" },
        { "NaN sample",
          [] (testbanks::Entry& e) {
              e.bitsPerSample = 32;
              e.samples[100] = std::numeric_limits<float>::quiet_NaN();
          },
          {},
          "error: entry 2 (id \"b\"): samples that are not numbers or lie far beyond full scale" },
        { "catalogue not an array", [] (testbanks::Entry&) {}, "{\"filename\": \"a.wav\"}",
          "error: \"catalog.json\" is an object, not an array of recordings" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::TemporaryFile bank (".bank");
        std::vector<testbanks::Entry> entries { testbanks::entry ("a", testbanks::sine (4800, 440, 48000)),
                                                testbanks::entry ("b", testbanks::sine (4800, 660, 48000)) };
        c.breakEntry (entries[1]);
        testbanks::write (bank.getFile(), entries, c.catalogue);
        const auto result = toolrun::run ({ BIRDS_BANK_TOOL, "check", bank.getFile().getFullPathName() });
        EXPECT_EQ (result.exitCode, 1);
        EXPECT_TRUE (result.output.contains (c.expected)) << result.output;
        EXPECT_TRUE (result.output.contains ("the plug-in loads this bank EMPTY")) << result.output;
    }
}

TEST (BankCheck, namesAFileThatIsNotAZipArchive)
{
    juce::TemporaryFile bank (".bank");
    bank.getFile().replaceWithText ("RIFF and nothing else");
    const auto result = toolrun::run ({ BIRDS_BANK_TOOL, "check", bank.getFile().getFullPathName() });
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_TRUE (result.output.contains ("error: not a ZIP archive")) << result.output;
}

TEST (BankCheck, refusesACatalogueOverItsLimitAsThePluginDoes)
{
    const juce::String text = R"([{"filename":"a.wav","id":"a","name":"A"}])";
    const juce::MemoryBlock catalogue (text.toRawUTF8(), text.getNumBytesAsUTF8());
    const std::pair<juce::int64, const char*> cases[] = {
        { 0xffffffffLL, "error: \"catalog.json\" declares 4294967295 bytes; a catalogue may have at most 67108864" },
        { 8, "error: \"catalog.json\" cannot be read from the archive, or holds more than it declares" },
    };
    for (const auto& [declared, expected] : cases)
    {
        juce::TemporaryFile bank (".bank");
        forgedzip::write (bank.getFile(),
                          { { "catalog.json", catalogue, declared },
                            { "a.wav", testbanks::wavBytes (testbanks::sine (4800, 440, 48000), 48000.0, 1, 16) } });
        const auto result = toolrun::run ({ BIRDS_BANK_TOOL, "check", bank.getFile().getFullPathName() });
        EXPECT_EQ (result.exitCode, 1) << result.output;
        EXPECT_TRUE (result.output.contains (expected)) << result.output;
        EXPECT_TRUE (result.output.contains ("the plug-in loads this bank EMPTY")) << result.output;
    }
}

TEST (BankCheck, passesAGoodBankAndOnlyWarnsAboutWhatDoesNotEmptyIt)
{
    juce::TemporaryFile bank (".bank");
    auto unknown = testbanks::entry ("b", testbanks::sine (4800, 660, 48000));
    unknown.scientific = "Avis imaginaria";
    auto toco = testbanks::entry ("ramphastos-toco", testbanks::sine (4800, 440, 48000));
    toco.scientific = "Ramphastos toco";
    testbanks::write (bank.getFile(), { toco, unknown });
    const auto result = toolrun::run ({ BIRDS_BANK_TOOL, "check", bank.getFile().getFullPathName() });
    EXPECT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("loads completely, 2 recordings")) << result.output;
    EXPECT_TRUE (result.output.contains ("warning: entry 2 (id \"b\"): scientific name \"Avis imaginaria\""))
        << result.output;
    EXPECT_FALSE (result.output.contains ("error")) << result.output;
}

TEST (BankTool, unknownCommandsAndOptionsFailWithOneLine)
{
    const juce::StringArray commands[] = {
        { BIRDS_BANK_TOOL, "frobnicate" },
        { BIRDS_BANK_TOOL, "synth", "x.bank", "--colour", "red" },
        { BIRDS_BANK_TOOL, "list", "/nonexistent.bank" },
    };
    for (const auto& command : commands)
    {
        const auto result = toolrun::run (command);
        EXPECT_NE (result.exitCode, 0) << command.joinIntoString (" ");
        EXPECT_EQ (toolrun::lines (result.output).size(), 1) << result.output;
    }
    const auto help = toolrun::run ({ BIRDS_BANK_TOOL, "--help" });
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.output.contains ("build <recordings-folder> <catalogue> <output.bank>"));
}
