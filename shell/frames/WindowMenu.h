#pragma once
// The tab-menu builder lent to a document's view while its tab menu is filled: items the view
// adds get the ids 0x9000 plus their index and command actions with their texts and states.
#include <harbor/HBView.h>

class CXTPCommandBars;

namespace Harbor_Base
{
class HB_WindowMenu final : public IHBWindowMenu
{
public:
    static constexpr UINT kFirstItemId = 0x9000;
    static constexpr uint32_t kMaxIndex = 1024;

    // The menu being filled and the command bars that hold the actions.
    void Attach(HMENU menu, CXTPCommandBars* bars) noexcept
    {
        m_menu = menu;
        m_bars = bars;
    }

    HBSTATUS __cdecl AddItem(const wchar_t* caption, uint32_t index, HICON icon, const wchar_t* description,
                             const wchar_t* tooltip, int32_t disabled, int32_t checked) override;
    HBSTATUS __cdecl AddSeparator() override;

private:
    HMENU m_menu = nullptr;
    CXTPCommandBars* m_bars = nullptr;
};
} // namespace Harbor_Base
