#pragma once

#include <functional>

// Turns SIGTERM, what a desktop session or `kill` sends to ask a program to end, into a call on the
// message thread, so the app can quit in order (saving its state, closing its audio device)
// instead of dying wherever the signal finds it. One at a time per process; the previous handler
// comes back when it goes.
class TerminateSignal
{
public:
    explicit TerminateSignal (std::function<void()> onTerminate);
    ~TerminateSignal();

    TerminateSignal (const TerminateSignal&) = delete;
    TerminateSignal& operator= (const TerminateSignal&) = delete;

private:
    int readEnd = -1;
    std::function<void()> onTerminate;
};
