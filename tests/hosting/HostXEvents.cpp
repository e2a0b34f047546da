// The framework's X declarations are asked for here alone: its X headers' macros would clash with
// the rest of the test.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "HostXEvents.h"

#include <poll.h>

namespace hostx
{
bool eventsPending()
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return false;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    if (XEventsQueued (display, QueuedAlready) > 0)
        return true;
    pollfd socket { ConnectionNumber (display), POLLIN, 0 };
    return poll (&socket, 1, 0) > 0;
}
} // namespace hostx
