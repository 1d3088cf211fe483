#include "bus/HandlerEntry.h"

#include "appframe/ThreadSlot.h"
#include "stdlib/Exception.h"
#include "thread/MessagePump.h"

namespace Harbor_Base
{
namespace
{
// The calls the current thread is inside, innermost first, kept on the callers' stacks.
struct CallFrame
{
    const HandlerEntry* entry;
    CallFrame* outer;
    std::shared_ptr<HandlerEntry> keepAlive; // set when the entry was retired during this call
};

const AppFrame::ThreadSlot& FrameSlot() noexcept
{
    static const AppFrame::ThreadSlot slot;
    return slot;
}

// The outermost call of this thread into the entry, and how many calls into it this thread is in.
CallFrame* OutermostCall(const HandlerEntry* entry, uint32_t& count) noexcept
{
    CallFrame* outermost = nullptr;
    count = 0;
    for (auto* frame = static_cast<CallFrame*>(FrameSlot().Get()); frame; frame = frame->outer)
        if (frame->entry == entry)
        {
            outermost = frame;
            ++count;
        }
    return outermost;
}
} // namespace

HBSTATUS HandlerEntry::RunEntered(Counter& counter, uint32_t procId, void* argument) noexcept
{
    const AppFrame::ThreadSlot& slot = FrameSlot();
    CallFrame frame{this, static_cast<CallFrame*>(slot.Get()), nullptr};
    slot.Set(&frame);
    HBSTATUS status;
    try
    {
        status = m_handler->Call(procId, argument);
    }
    catch (const Harbor::StdLib::Exception& e)
    {
        status = static_cast<HBSTATUS>(e.Code());
    }
    catch (...)
    {
        status = HB_FAIL;
    }
    slot.Set(frame.outer);
    // The last touch of this entry: a waiting unregister may free it right after; a retirement
    // during this call parked the entry in the frame, which lets it go on leaving.
    counter.calls.fetch_sub(1, std::memory_order_release);
    return status;
}

uint32_t HandlerEntry::CallsUnderWay() const noexcept
{
    uint32_t calls = 0;
    for (const Counter& counter : m_counters)
        calls += counter.calls.load(std::memory_order_seq_cst);
    return calls;
}

void HandlerEntry::Retire(std::shared_ptr<HandlerEntry> entry) noexcept
{
    uint32_t own = 0;
    CallFrame* outermost = OutermostCall(entry.get(), own);
    {
        Shared::Primitives::MessagePump pump;
        for (unsigned round = 0; entry->CallsUnderWay() > own; ++round)
        {
            pump.DrainQueue();
            Sleep(round < 64 ? 0 : 1);
        }
    }
    if (outermost)
        outermost->keepAlive = std::move(entry);
}
} // namespace Harbor_Base
