#include "standalone/TerminateSignal.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <csignal>

namespace
{
// Lets the message loop run until `done` holds, for at most about two seconds.
template <typename Condition> void dispatchUntil (Condition done)
{
    for (int i = 0; i < 100 && ! done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

struct sigaction currentHandler()
{
    struct sigaction action
    {};
    sigaction (SIGTERM, nullptr, &action);
    return action;
}
} // namespace

TEST (TerminateSignal, sigtermBecomesOneCallOnTheMessageThreadInsteadOfEndingTheProcess)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    int calls = 0;
    bool onMessageThread = false;
    const TerminateSignal signal ([&] {
        ++calls;
        onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
    });

    // Two signals before the loop looks are one request to quit.
    std::raise (SIGTERM);
    std::raise (SIGTERM);
    dispatchUntil ([&] { return calls > 0; });
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

    EXPECT_EQ (calls, 1);
    EXPECT_TRUE (onMessageThread);
}

TEST (TerminateSignal, thePreviousHandlerIsBackOnceItIsGone)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto before = currentHandler();
    {
        const TerminateSignal signal ([] {});
        EXPECT_NE (currentHandler().sa_handler, before.sa_handler);
    }
    EXPECT_EQ (currentHandler().sa_handler, before.sa_handler);
}
