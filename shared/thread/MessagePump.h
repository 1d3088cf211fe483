#pragma once
// Serving the calling thread's windows while it waits for something else.
#include <windows.h>

namespace Shared::Primitives
{
// Removes, translates and dispatches the calling thread's waiting messages until its queue is
// empty. A quit message is not dispatched: it is kept and posted again when the pump is destroyed,
// so that it still reaches the thread's own message loop after the wait.
class MessagePump
{
public:
    MessagePump() = default;
    ~MessagePump();
    MessagePump(const MessagePump&) = delete;
    MessagePump& operator=(const MessagePump&) = delete;

    void DrainQueue() noexcept;

private:
    bool m_quit = false;
    WPARAM m_exitCode = 0;
};
} // namespace Shared::Primitives
