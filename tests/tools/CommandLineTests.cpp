// Every program in tools/ answers --help with its usage on standard output, and refuses an option it
// does not know with one line on standard error and exit status 2. Either way it writes nothing: each
// run happens in an empty folder of its own, which must stay empty.
#include "ToolPaths.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

namespace
{
struct Program
{
    juce::String name;
    juce::StringArray command; // the program and the arguments that come before the one under test
    bool script = false;
};

void PrintTo (const Program& p, std::ostream* os)
{
    *os << p.name;
}

// The compiled tools and their commands, then every script in the tools folder but the one they all
// source for this.
std::vector<Program> programs()
{
    std::vector<Program> all { { "zorvel-bank", { BIRDS_BANK_TOOL } },
                               { "zorvel-bank build", { BIRDS_BANK_TOOL, "build" } },
                               { "zorvel-bank check", { BIRDS_BANK_TOOL, "check" } },
                               { "zorvel-bank list", { BIRDS_BANK_TOOL, "list" } },
                               { "zorvel-bank synth", { BIRDS_BANK_TOOL, "synth" } },
                               { "zorvel-render", { BIRDS_RENDER_TOOL } },
                               { "zorvel-presets", { BIRDS_PRESETS_TOOL } },
                               { "zorvel-presets lv2", { BIRDS_PRESETS_TOOL, "lv2" } },
                               { "zorvel-presets vst3", { BIRDS_PRESETS_TOOL, "vst3" } },
                               { "zorvel-presets list", { BIRDS_PRESETS_TOOL, "list" } },
                               { "scene-sheet", { BIRDS_SCENE_SHEET_TOOL } },
                               { "birds-text-sheets", { BIRDS_TEXT_SHEETS_TOOL } },
                               { "birds-control-sheets", { BIRDS_CONTROL_SHEETS_TOOL } },
                               { "birds-editor-shots", { BIRDS_EDITOR_SHOTS_TOOL } } };
    juce::StringArray scriptNames;
    for (const auto& file : juce::File (BIRDS_TOOLS_FOLDER).findChildFiles (juce::File::findFiles, false, "*.sh"))
        if (file.loadFileAsString().startsWith ("#!")) // the others are sourced, never run
            scriptNames.add (file.getFileName());
    scriptNames.sort (false);
    for (const auto& name : scriptNames)
        all.push_back ({ name, { "/bin/bash", juce::String (BIRDS_TOOLS_FOLDER) + "/" + name }, true });
    return all;
}

class ToolCommandLine : public testing::TestWithParam<Program>
{
protected:
    // Each case runs as a process of its own, in parallel with the others: a folder picked by name could
    // be another case's.
    const toolrun::UniqueFolder unique;
    const juce::File& folder = unique.getFile();

    void SetUp() override { ASSERT_TRUE (folder.isDirectory()); }

    toolrun::SeparateResult run (const juce::StringArray& arguments)
    {
        auto command = GetParam().command;
        command.addArray (arguments);
        // Scripts find no commands on their path: one that went on past its arguments to its work
        // (installing packages, building, redrawing the logos) fails at its first command instead.
        const auto environment = GetParam().script ? juce::StringArray { "PATH=/nonexistent" }
                                                   : toolrun::currentEnvironment();
        return toolrun::runIn (folder, command, environment);
    }

    int filesWritten() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories); }
};
} // namespace

TEST_P (ToolCommandLine, helpPrintsTheUsageOnStandardOutputAndSucceeds)
{
    const auto result = run ({ "--help" });
    EXPECT_EQ (result.exitCode, 0) << result.err;
    EXPECT_TRUE (result.out.startsWith ("usage: ")) << result.out;
    EXPECT_EQ (result.err, "");
    EXPECT_EQ (filesWritten(), 0);
}

TEST_P (ToolCommandLine, anUnknownOptionIsRefusedWithOneLineAndNothingIsWritten)
{
    const juce::StringArray commandLines[] = {
        { "--frobnicate" }, { "-q" }, { "-q", "out" }, { "--frobnicate", "out" }
    };
    for (const auto& arguments : commandLines)
    {
        SCOPED_TRACE (arguments.joinIntoString (" "));
        const auto result = run (arguments);
        EXPECT_EQ (result.exitCode, 2);
        EXPECT_EQ (result.out, "");
        const auto lines = toolrun::lines (result.err);
        ASSERT_EQ (lines.size(), 1) << result.err;
        EXPECT_TRUE (lines[0].contains ("unknown option " + arguments[0])) << lines[0];
        EXPECT_EQ (filesWritten(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P (EveryTool, ToolCommandLine, testing::ValuesIn (programs()),
                          [] (const testing::TestParamInfo<Program>& info) {
                              return info.param.name.replaceCharacters (" -.", "___")
                                  .retainCharacters ("abcdefghijklmnopqrstuvwxyz_")
                                  .toStdString();
                          });
