#pragma once

// Running a built program and collecting what it printed and how it ended.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace toolrun
{
struct Result
{
    int exitCode = -1;
    juce::String output; // standard output and standard error together
};

inline Result run (const juce::StringArray& command, int timeoutMs = 120000)
{
    Result result;
    juce::ChildProcess process;
    if (! process.start (command))
        return result;
    result.output = process.readAllProcessOutput();
    if (process.waitForProcessToFinish (timeoutMs))
        result.exitCode = (int) process.getExitCode();
    return result;
}

struct SeparateResult
{
    int exitCode = -1;
    juce::String out; // standard output
    juce::String err; // standard error
};

// This program's own environment, for a child that should see the same.
inline juce::StringArray currentEnvironment()
{
    juce::StringArray all;
    for (char** e = environ; *e != nullptr; ++e)
        all.add (*e);
    return all;
}

// A new empty file in the temporary folder, removed again when it goes.
struct UniqueFile
{
    UniqueFile()
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("birds-run-XXXXXX")
                           .getFullPathName()
                           .toStdString();
        const int fd = mkstemp (pattern.data());
        if (fd >= 0)
            close (fd);
        file = juce::File (pattern);
    }
    ~UniqueFile() { file.deleteFile(); }
    UniqueFile (const UniqueFile&) = delete;
    UniqueFile& operator= (const UniqueFile&) = delete;

    const juce::File& getFile() const { return file; }

    juce::File file;
};

// A new empty folder in the temporary folder, named by mkdtemp and removed with what it holds when it
// goes.
struct UniqueFolder
{
    UniqueFolder()
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("birds-folder-XXXXXX")
                           .getFullPathName()
                           .toStdString();
        if (mkdtemp (pattern.data()) != nullptr)
            folder = juce::File (pattern);
    }
    ~UniqueFolder() { folder.deleteRecursively(); }
    UniqueFolder (const UniqueFolder&) = delete;
    UniqueFolder& operator= (const UniqueFolder&) = delete;

    const juce::File& getFile() const { return folder; }

    juce::File folder;
};

// Runs a program in `folder`, with its standard output and error kept apart (in files outside that
// folder, so that whatever the program writes there is its own) and the given environment.
inline SeparateResult runIn (const juce::File& folder, const juce::StringArray& command,
                             const juce::StringArray& environment)
{
    SeparateResult result;
    // Named by mkstemp: suites run in parallel processes, whose random temporary names can collide.
    const UniqueFile out, err;
    std::vector<char*> argv, envp;
    for (const auto& a : command)
        argv.push_back (const_cast<char*> (a.toRawUTF8()));
    argv.push_back (nullptr);
    for (const auto& e : environment)
        envp.push_back (const_cast<char*> (e.toRawUTF8()));
    envp.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, out.getFile().getFullPathName().toRawUTF8(),
                                      O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen (&actions, 2, err.getFile().getFullPathName().toRawUTF8(),
                                      O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np (&actions, folder.getFullPathName().toRawUTF8());
    pid_t pid = 0;
    const int spawned = posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    if (waitpid (pid, &status, 0) == pid && WIFEXITED (status))
        result.exitCode = WEXITSTATUS (status);
    result.out = out.getFile().loadFileAsString();
    result.err = err.getFile().loadFileAsString();
    return result;
}

// The lines of the output, without empty ones.
inline juce::StringArray lines (const juce::String& output)
{
    auto all = juce::StringArray::fromLines (output);
    all.removeEmptyStrings();
    return all;
}
} // namespace toolrun
