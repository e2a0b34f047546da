// The player's guide (docs/guide.md) read as a reader reads it: its shell commands run in order, in a
// home of their own that looks as the install leaves it, so a renamed program, option or folder
// fails here rather than for the reader; the options it hands its programs are ones they know; its
// links lead somewhere; its pictures exist, at the window's default size.
#include "GuidePaths.h"
#include "tools/ToolRun.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>

namespace
{
const juce::File source { BIRDS_SOURCE_FOLDER };
const juce::File guide = source.getChildFile ("docs/guide.md");

struct Block
{
    int line; // of the opening fence, counted from 1
    juce::String code;
    juce::String firstLine() const { return code.upToFirstOccurrenceOf ("\n", false, false).trim(); }
};

// The guide's shell blocks (fenced as sh), in order.
std::vector<Block> shellBlocks()
{
    std::vector<Block> blocks;
    const auto lines = juce::StringArray::fromLines (guide.loadFileAsString());
    for (int i = 0; i < lines.size(); ++i)
    {
        if (lines[i].trim() != "```sh")
            continue;
        Block block { i + 1, {} };
        while (++i < lines.size() && lines[i].trim() != "```")
            block.code << lines[i] << "\n";
        blocks.push_back (block);
    }
    return blocks;
}

// Blocks a test cannot run, by their first line, and why. Every other block runs.
const std::map<juce::String, juce::String> notRun {
    { "sudo bash tools/install-deps.sh", "installs system packages as the administrator" },
    { "bash tools/run-main.sh", "builds and installs everything; the suite runs on the build it made" },
    { "~/.local/bin/zorvel-birds", "starts the app, which needs a display and a sound card" },
    { "bash tools/guide-pictures.sh", "draws the pictures into the source tree" },
};

// A few seconds of a whistle gliding from `from` to `to` Hz.
juce::AudioBuffer<float> whistle (int channels, double rate, double seconds, double from, double to)
{
    const int frames = (int) (rate * seconds);
    juce::AudioBuffer<float> audio (channels, frames);
    double phase = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const double t = (double) i / frames;
        phase += juce::MathConstants<double>::twoPi * (from + (to - from) * t) / rate;
        const auto s = (float) (0.5 * std::sin (phase) * std::sin (juce::MathConstants<double>::pi * t));
        for (int c = 0; c < channels; ++c)
            audio.setSample (c, i, s);
    }
    return audio;
}

void writeRecording (juce::AudioFormat& format, const juce::File& file, const juce::AudioBuffer<float>& audio,
                     double rate)
{
    file.getParentDirectory().createDirectory();
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    ASSERT_TRUE (stream->openedOk()) << file.getFullPathName();
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), rate, (unsigned int) audio.getNumChannels(), 16, {}, 0));
    ASSERT_NE (writer, nullptr) << file.getFullPathName();
    stream.release();
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()));
}

// A home as the install leaves it (the VST3 bundle with the demo bank inside, the demo bank beside
// the app), with the reader's two recordings of the worked example, and a project folder whose
// build/ is this build.
class GuideCommands : public testing::Test
{
protected:
    // Named by mkdtemp: each test runs as a process of its own, in parallel with the others.
    const toolrun::UniqueFolder unique;
    const juce::File& root = unique.getFile();
    juce::File home = root.getChildFile ("home");
    juce::File project = root.getChildFile ("project");

    void SetUp() override
    {
        ASSERT_TRUE (project.createDirectory());
        ASSERT_TRUE (juce::File (BIRDS_BUILD_FOLDER).createSymbolicLink (project.getChildFile ("build"), false));
        stageInstall();
        juce::FlacAudioFormat flac;
        juce::WavAudioFormat wav;
        writeRecording (flac, home.getChildFile ("Music/birds/robin.flac"), whistle (2, 44100.0, 1.5, 2400.0, 3100.0),
                        44100.0);
        writeRecording (wav, home.getChildFile ("Music/birds/cuckoo.wav"), whistle (1, 48000.0, 2.0, 700.0, 560.0),
                        48000.0);
    }

    void stageInstall()
    {
        const juce::File bank (BIRDS_DEMO_BANK);
        const auto bundle = home.getChildFile (".vst3/Zorvel Birds.vst3");
        ASSERT_TRUE (bundle.getParentDirectory().createDirectory());
        // A copy, not a link: the plug-in finds its bank from where its library really lies.
        ASSERT_TRUE (juce::File (BIRDS_BUILT_BUNDLE).copyDirectoryTo (bundle));
        ASSERT_TRUE (bundle.getChildFile ("Contents/Resources").createDirectory());
        ASSERT_TRUE (bank.copyFileTo (bundle.getChildFile ("Contents/Resources/Zorvel Birds.bank")));
        const auto app = home.getChildFile (".local/lib/zorvel-birds");
        ASSERT_TRUE (app.createDirectory());
        ASSERT_TRUE (bank.copyFileTo (app.getChildFile ("Zorvel Birds.bank")));
        // The built LV2 bundle already holds the demo bank beside its library.
        const auto lv2 = home.getChildFile (".lv2/Zorvel Birds.lv2");
        ASSERT_TRUE (lv2.getParentDirectory().createDirectory());
        ASSERT_TRUE (juce::File (BIRDS_BUILT_LV2_BUNDLE).copyDirectoryTo (lv2));
    }

    toolrun::SeparateResult runBlock (const Block& block)
    {
        const char* path = std::getenv ("PATH");
        return toolrun::runIn (project, { "/bin/bash", "-e", "-o", "pipefail", "-c", block.code },
                               { "HOME=" + home.getFullPathName(), "PATH=" + juce::String (path != nullptr ? path : ""),
                                 "LANG=C.UTF-8",
                                 "XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName() });
    }
};

struct PictureSize
{
    int width = 0, height = 0;
};

// The size of a PNG picture, from its header; 0 x 0 when the file is not a PNG.
PictureSize pngSize (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes) || bytes.getSize() < 24
        || std::memcmp (bytes.getData(), "\x89PNG\r\n\x1a\n", 8) != 0)
        return {};
    auto bigEndian = [&] (size_t at) {
        const auto* b = static_cast<const unsigned char*> (bytes.getData()) + at;
        return (int) ((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]);
    };
    return { bigEndian (16), bigEndian (20) };
}

struct Link
{
    juce::String target;
    bool picture;
};

// The links and pictures of a Markdown text: [text](target) and ![text](target).
std::vector<Link> linksOf (const juce::String& markdown)
{
    std::vector<Link> links;
    for (int at = markdown.indexOf ("]("); at >= 0; at = markdown.indexOf (at + 2, "]("))
    {
        const int end = markdown.indexOfChar (at + 2, ')');
        const int open = markdown.substring (0, at).lastIndexOfChar ('[');
        if (end < 0 || open < 0)
            continue;
        links.push_back ({ markdown.substring (at + 2, end), open > 0 && markdown[open - 1] == '!' });
    }
    return links;
}

// The anchors of a Markdown file's headings, made as the usual renderers make them: lower case,
// punctuation dropped, spaces as hyphens.
juce::StringArray anchorsOf (const juce::File& file)
{
    juce::StringArray anchors;
    for (const auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
    {
        if (! line.startsWith ("#"))
            continue;
        juce::String anchor;
        for (const auto c : line.trimCharactersAtStart ("#").trim().toLowerCase())
            if (juce::CharacterFunctions::isLetterOrDigit (c) || c == '-' || c == '_')
                anchor += c;
            else if (c == ' ')
                anchor += '-';
        anchors.add (anchor);
    }
    return anchors;
}

// The command a line of shell runs, as words, quotes removed.
juce::StringArray wordsOf (const juce::String& line)
{
    juce::StringArray words;
    words.addTokens (line, " ", "\"'");
    words.removeEmptyStrings();
    for (auto& w : words)
        w = w.removeCharacters ("\"'");
    return words;
}
} // namespace

TEST_F (GuideCommands, everyCommandBlockRunsInOrderInAFreshHome)
{
    const auto blocks = shellBlocks();
    ASSERT_FALSE (blocks.empty());
    for (const auto& block : blocks)
    {
        if (const auto skip = notRun.find (block.firstLine()); skip != notRun.end())
        {
            std::cout << "not run, line " << block.line << " (" << skip->second << "): " << block.firstLine() << "\n";
            continue;
        }
        const auto result = runBlock (block);
        ASSERT_EQ (result.exitCode, 0) << "the block at line " << block.line << " of the guide:\n"
                                       << block.code << result.out << result.err;
    }

    // What the reader was promised: a cuckoo rendered by the demo bank, a bank of their own that
    // rendered their robin, and the demo bank back in place at the end.
    for (const auto* made : { "cuckoo.wav", "robin.wav", "Music/My Birds.bank" })
    {
        EXPECT_GT (home.getChildFile (made).getSize(), 1000) << made;
    }
    for (const auto* installed :
         { ".vst3/Zorvel Birds.vst3/Contents/Resources/Zorvel Birds.bank", ".lv2/Zorvel Birds.lv2/Zorvel Birds.bank",
           ".local/lib/zorvel-birds/Zorvel Birds.bank" })
    {
        EXPECT_TRUE (home.getChildFile (installed).hasIdenticalContentTo (juce::File (BIRDS_DEMO_BANK))) << installed;
    }
}

TEST (GuideBlocks, everyBlockLeftUnrunIsStillInTheGuide)
{
    juce::StringArray firstLines;
    for (const auto& block : shellBlocks())
        firstLines.add (block.firstLine());
    for (const auto& [line, why] : notRun)
    {
        EXPECT_TRUE (firstLines.contains (line)) << "no longer in the guide: " << line;
    }
}

TEST (GuideBlocks, everyOptionTheGuideGivesAProgramIsOneItKnows)
{
    const std::map<juce::String, juce::String> programs {
        { "zorvel-bank", BIRDS_BANK_TOOL },
        { "zorvel-render", BIRDS_RENDER_TOOL },
        { "birds-editor-shots", BIRDS_EDITOR_SHOTS_TOOL },
    };
    // The guide's blocks, and the picture script the guide names, whose tool it calls as "$shots".
    juce::StringArray lines;
    for (const auto& block : shellBlocks())
        lines.addLines (block.code);
    lines.addLines (source.getChildFile ("tools/guide-pictures.sh")
                        .loadFileAsString()
                        .replace ("\"$shots\"", "birds-editor-shots"));
    int checked = 0;
    for (const auto& line : lines)
    {
        const auto words = wordsOf (line);
        for (int i = 0; i < words.size(); ++i)
        {
            if (words[i] == "bash" && i + 1 < words.size() && words[i + 1].startsWith ("tools/"))
            {
                EXPECT_TRUE (source.getChildFile (words[i + 1]).existsAsFile()) << words[i + 1];
            }
            const auto program = programs.find (words[i].fromLastOccurrenceOf ("/", false, false));
            if (program == programs.end())
                continue;
            juce::StringArray help { program->second };
            if (program->first == "zorvel-bank" && i + 1 < words.size())
                help.add (words[i + 1]); // the command's own usage
            help.add ("--help");
            const auto usage = toolrun::run (help);
            ASSERT_EQ (usage.exitCode, 0) << help.joinIntoString (" ") << "\n" << usage.output;
            for (int j = i + 1; j < words.size(); ++j)
            {
                if (! words[j].startsWith ("-"))
                    continue;
                EXPECT_TRUE (usage.output.contains (words[j])) << words[j] << " in: " << line;
                ++checked;
                if (words[j] == "--set" && j + 1 < words.size())
                {
                    EXPECT_TRUE (usage.output.contains (words[j + 1].upToFirstOccurrenceOf ("=", false, false)))
                        << words[j + 1] << " in: " << line;
                }
            }
        }
    }
    EXPECT_GT (checked, 0);
}

TEST (GuideLinks, everyLinkOfTheGuideAndTheReadmeLeadsToAFileAndHeadingThatExist)
{
    for (const auto* name : { "docs/guide.md", "README.md" })
    {
        const auto document = source.getChildFile (name);
        for (const auto& link : linksOf (document.loadFileAsString()))
        {
            if (link.target.startsWith ("http"))
                continue;
            const auto path = link.target.upToFirstOccurrenceOf ("#", false, false);
            const auto anchor = link.target.fromFirstOccurrenceOf ("#", false, false);
            const auto target = path.isEmpty() ? document : document.getParentDirectory().getChildFile (path);
            ASSERT_TRUE (target.exists()) << link.target << " in " << name;
            if (anchor.isNotEmpty())
            {
                EXPECT_TRUE (anchorsOf (target).contains (anchor)) << link.target << " in " << name;
            }
        }
    }
}

TEST (GuideLinks, theReadmeOpensWithALinkToTheGuide)
{
    const auto opening = juce::StringArray::fromLines (source.getChildFile ("README.md").loadFileAsString());
    bool linked = false;
    for (int i = 0; i < juce::jmin (8, opening.size()); ++i)
        linked = linked || opening[i].contains ("](docs/guide.md)");
    EXPECT_TRUE (linked);
}

TEST (GuidePictures, everyPictureIsShownAndTheWholeWindowIsAtItsDefaultSize)
{
    const auto folder = source.getChildFile ("docs/guide");
    juce::StringArray shown;
    for (const auto& link : linksOf (guide.loadFileAsString()))
        if (link.picture)
            shown.add (guide.getParentDirectory().getChildFile (link.target).getFileName());
    EXPECT_GE (shown.size(), 3);

    for (const auto& name : shown)
    {
        const auto size = pngSize (folder.getChildFile (name));
        EXPECT_GT (size.width, 0) << name << " is missing or not a PNG";
        // Whole windows are named <route>-936x620[-callouts].png; the cut-out parts are smaller.
        if (name.endsWith ("-936x620.png") || name.endsWith ("-936x620-callouts.png"))
        {
            EXPECT_EQ (size.width, 936) << name;
            EXPECT_EQ (size.height, 620) << name;
        }
        else
        {
            EXPECT_TRUE (size.width < 936 && size.height < 620) << name;
        }
    }
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.png"))
    {
        EXPECT_TRUE (shown.contains (file.getFileName())) << file.getFileName() << " is in docs/guide but not shown";
    }
}
