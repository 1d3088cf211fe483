#pragma once
// The settings dialog: the settings pages that the loaded modules offer, in a tree of groups and
// pages on the left, the selected page's window on the right, and Apply, Cancel and OK. The shell
// knows nothing of a page's content: it places its window, tells it when to apply, and keeps
// Apply enabled only after a page has reported a change (message 0x450 to its parent).
#include "dialogs/SizeablePropertyPage.h"

#include <harbor/HBSettingsPage.h>

#include <commctrl.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace Harbor_Base
{
class HB_PropertySheet final : public Sizeable_PropertyPage
{
public:
    static constexpr UINT kTemplateId = 134;
    static constexpr UINT kBannerId = 145;
    static constexpr int kTreeLabelId = 1008;
    static constexpr int kTreeId = 2;
    static constexpr int kGroupBoxId = 3;
    static constexpr int kSelectGroupId = 1000;
    static constexpr int kFrameId = 4;
    // Sent by a page to its parent when its content has changed; the parameters are not used.
    static constexpr UINT kPageChanged = WM_USER + 0x50;

    // One page in the dialog; the dialog holds one reference to the page.
    struct PageRecord
    {
        std::wstring caption;
        std::wstring description;
        HWND window;
        IHBSettingsPage* page;
        std::uint32_t modified;
    };

    HB_PropertySheet();
    // Releases every page; their windows have gone with the dialog's before.
    ~HB_PropertySheet() override;

    BOOL OnInitDialog() override;
    void OnApply() override;
    void OnOK() override;
    void DoDataExchange() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Ordered by caption, then description (character by character, case counts).
    const std::map<std::pair<std::wstring, std::wstring>, PageRecord>& Pages() const noexcept { return m_pages; }

private:
    void CollectPages();
    void AddPage(IHBSettingsPage* page);
    void BuildTree();
    void SwitchPage(HTREEITEM previous, HTREEITEM next);
    void ApplyAll();
    PageRecord* RecordOf(HTREEITEM item) const;

    AppFrame::Wnd m_tree;
    AppFrame::Wnd m_frame;
    AppFrame::Wnd m_groupBox;
    std::map<std::pair<std::wstring, std::wstring>, PageRecord> m_pages;
};

// Command 0x8004: the dialog, modal over the main window, with fresh pages from the modules.
void ShowSettingsDialog();
} // namespace Harbor_Base
