#pragma once

// The framework's own X connection in this process, as the host side of the hosted editor tests
// uses it: whether it still has events to handle.
namespace hostx
{
// Events waiting in the connection's queue or unread on its socket. The framework reads its socket
// when it has something to read, so events that a round trip has moved into the queue wait there
// until the next event arrives.
bool eventsPending();
} // namespace hostx
