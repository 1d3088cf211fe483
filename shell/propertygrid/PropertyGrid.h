#pragma once
// The shell's one property grid as modules see it (IHBPropertyGrid): the list of properties shown
// now, guarded by a lock, and the requests that make the grid's pane show it. Embedded in the
// built-ins; every thread may call it.
#include "bus/ObjectPtr.h"

#include <harbor/HBPropertyGrid.h>

#include <windows.h>

namespace Harbor_Base
{
class HB_PropertyGrid final : public IHBPropertyGrid
{
public:
    HB_PropertyGrid();
    ~HB_PropertyGrid();
    HB_PropertyGrid(const HB_PropertyGrid&) = delete;
    HB_PropertyGrid& operator=(const HB_PropertyGrid&) = delete;

    HBSTATUS __cdecl SetObject(IHBPropertyEnum* list) override;
    HBSTATUS __cdecl ClearObject(IHBPropertyEnum* list) override;
    HBSTATUS __cdecl Refresh() override;

    // The shell is closing: the list is released, SetObject and ClearObject answer 6 from now on.
    void Detach() noexcept;
    bool IsDetached() const noexcept;

    // The list shown now, with a reference of the caller's own (null when none).
    ObjectPtr<IHBPropertyEnum> CurrentList() noexcept;

private:
    class Lock;

    // The pane's view shows the current list again (on the GUI thread).
    static void RequestUpdate() noexcept;

    mutable CRITICAL_SECTION m_lock;
    IHBPropertyEnum* m_list = nullptr; // one reference
    bool m_detached = false;
};
} // namespace Harbor_Base
