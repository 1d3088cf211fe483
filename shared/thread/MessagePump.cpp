/*
 * Empties the calling thread's message queue but holds back a quit message, which the destructor
 * posts again with its exit code.
 */
#include "thread/MessagePump.h"

namespace Shared::Primitives
{
MessagePump::~MessagePump()
{
    if (m_quit)
        PostQuitMessage(static_cast<int>(m_exitCode));
}

void MessagePump::DrainQueue() noexcept
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (message.message == WM_QUIT)
        {
            m_quit = true;
            m_exitCode = message.wParam;
            // Posting it again here would keep this loop from ending.
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}
} // namespace Shared::Primitives
