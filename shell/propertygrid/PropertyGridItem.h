#pragma once
// One row of the property grid: the kit's item for a module's property, and the sink through
// which the property talks to its row. The row holds a reference to its property.
#include "bus/ObjectPtr.h"

#include "toolkit/PropertyGrid.h"

#include <harbor/HBPropertyGrid.h>

#include <string>

namespace Harbor_Base
{
// The property's value text; empty when it cannot be read. A property that keeps answering
// "buffer too small" is asked a bounded number of times; the text is always terminated.
std::wstring ReadValueText(IHBProperty& property);

class HB_PropertyGridItem final : public CXTPPropertyGridItem, public IHBPropertySink
{
public:
    // From the property's info: its caption, description, flags and value; for the grid's rows.
    HB_PropertyGridItem(IHBProperty* property, const HBPropertyInfo& info, CXTPPropertyGrid& grid);
    ~HB_PropertyGridItem() override;

    IHBProperty* Property() const noexcept { return m_property.Get(); }
    // Reads the value from the property again.
    void ReadValue();
    // Hands the property its sink, before the row has its place: the sink answers the grid's
    // window already.
    HBSTATUS Attach();

    // The sink. Rows belong to the GUI thread: calls from other threads are refused (6).
    HWND __cdecl GetGridWindow() override;
    HBSTATUS __cdecl GetValueRect(RECT* rect) override;
    HBSTATUS __cdecl AddConstraint(const wchar_t* text) override;
    HBSTATUS __cdecl SetValue(const wchar_t* text) override;

    // The kit's row events, passed on to the property.
    void OnValueChanged(std::wstring value) override;
    BOOL OnDrawItemValue(HDC dc, RECT valueRect) override;
    RECT GetValueRect() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnInplaceButtonDown(UINT buttonId) override;

private:
    bool OnOwnThread() const noexcept { return GetCurrentThreadId() == m_thread; }
    // The grid the row is in; while attaching, the one it goes to; null once taken out.
    CXTPPropertyGrid* Grid() const noexcept { return GetGrid() ? GetGrid() : m_attaching ? &m_owner : nullptr; }

    ObjectPtr<IHBProperty> m_property;
    CXTPPropertyGrid& m_owner;
    DWORD m_thread;
    bool m_attaching = false;
};
} // namespace Harbor_Base
