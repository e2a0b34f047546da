#include "SafeOutput.h"

#include "BankError.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <limits.h>
#include <unistd.h>

namespace banktool
{
namespace
{
[[noreturn]] void fail (const juce::File& file, const juce::String& message)
{
    throw BankError ((file.getFullPathName() + ": " + message).toStdString());
}

std::filesystem::path resolved (const juce::File& file)
{
    std::error_code error;
    auto path = std::filesystem::weakly_canonical (file.getFullPathName().toStdString(), error);
    return error ? std::filesystem::path (file.getFullPathName().toStdString()) : path;
}

// The one temporary file being written, for the signal handler: a fixed buffer, since a handler may
// not allocate.
char pendingPath[PATH_MAX] = {};
volatile std::sig_atomic_t pending = 0;
constexpr int cleanedSignals[] = { SIGINT, SIGTERM, SIGHUP };

extern "C" void removePendingAndDie (int signal)
{
    if (pending != 0)
        ::unlink (pendingPath);
    std::signal (signal, SIG_DFL);
    std::raise (signal);
}

// Removes the temporary file on the signals that end a run from outside, for as long as it lives.
struct InterruptCleanup
{
    explicit InterruptCleanup (const juce::File& temporary)
    {
        const auto path = temporary.getFullPathName().toStdString();
        if (path.size() >= sizeof (pendingPath))
            return;
        std::memcpy (pendingPath, path.c_str(), path.size() + 1);
        pending = 1;
        struct sigaction action
        {};
        action.sa_handler = removePendingAndDie;
        sigemptyset (&action.sa_mask);
        for (size_t i = 0; i < std::size (cleanedSignals); ++i)
            sigaction (cleanedSignals[i], &action, &previous[i]);
    }

    ~InterruptCleanup()
    {
        if (pending == 0)
            return;
        for (size_t i = 0; i < std::size (cleanedSignals); ++i)
            sigaction (cleanedSignals[i], &previous[i], nullptr);
        pending = 0;
    }

    struct sigaction previous[std::size (cleanedSignals)] {};
};
} // namespace

void refuseOverwritingInputs (const juce::File& output, const juce::Array<juce::File>& inputs)
{
    if (output.isDirectory())
        fail (output, "cannot write there: that is a folder");
    const auto target = resolved (output);
    for (const auto& input : inputs)
        if (resolved (input) == target)
            fail (output, "that is one of the inputs (" + input.getFullPathName()
                              + "); name a new file for the output, nothing was written");
}

void writeThroughTemporary (const juce::File& target, const std::function<void (juce::FileOutputStream&)>& write)
{
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        fail (target, "cannot write: the folder " + folder.getFullPathName() + " does not exist");
    if (target.isDirectory())
        fail (target, "cannot write: that is a folder");

    // Beside the target, so the rename stays on one file system; a link is replaced by the new file,
    // never written through.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::putNumbersInBrackets);
    InterruptCleanup cleanup (temporary.getFile());
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            fail (target, "cannot write: " + out.getStatus().getErrorMessage());
        write (out);
        out.flush();
        if (! out.getStatus().wasOk())
            fail (target, "writing failed: " + out.getStatus().getErrorMessage() + "; nothing was replaced");
    }
    if (std::rename (temporary.getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        fail (target, "cannot put the new file in place: " + juce::String (std::strerror (errno)));
}

juce::File currentTemporary()
{
    return pending != 0 ? juce::File (juce::String::fromUTF8 (pendingPath)) : juce::File();
}
} // namespace banktool
