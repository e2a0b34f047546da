#include "standalone/TerminateSignal.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// A signal handler may only do async-signal-safe things: it writes one byte into a pipe, and the
// message loop, which watches the other end, does the rest.
std::atomic<int> writeEnd { -1 };
struct sigaction previous
{};

void handleTerminate (int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write (writeEnd.load(), &byte, 1);
    errno = saved;
}
} // namespace

TerminateSignal::TerminateSignal (std::function<void()> callback) : onTerminate (std::move (callback))
{
    int ends[2];
    if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd = ends[0];
    writeEnd.store (ends[1]);

    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int fd) {
        char bytes[16];
        while (::read (fd, bytes, sizeof (bytes)) > 0)
        {}
        onTerminate();
    });

    struct sigaction action
    {};
    action.sa_handler = handleTerminate;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction (SIGTERM, &action, &previous);
}

TerminateSignal::~TerminateSignal()
{
    if (readEnd < 0)
        return;
    sigaction (SIGTERM, &previous, nullptr);
    juce::LinuxEventLoop::unregisterFdCallback (readEnd);
    ::close (writeEnd.exchange (-1));
    ::close (readEnd);
}
