/*
 * Runs a modal settings dialog whose pages come from the loaded modules. While the dialog
 * initialises, each module's pages are created as hidden child windows and kept in a sorted map,
 * and a two-level tree is built from that map. Tree nodes carry pointers to the map's records, so
 * a selection change leads straight to the window to show. A page's change message marks the
 * selected record, and Apply or OK calls the marked pages only. The map must therefore stay
 * unchanged once the tree is built.
 */
#include "dialogs/SettingsDialog.h"

#include "AppSettings.h"
#include "modules/ModuleManager.h"
#include "strings/StringTable.h"

#include <harbor/HBModule.h>

namespace Harbor_Base
{
namespace
{
// Without an entry in the string table the control keeps the text it already has.
void SetTextIfAny(HWND control, const wchar_t* name)
{
    if (const auto text = HB_StringTable::Instance().GetString(name))
        SetWindowTextW(control, text->c_str());
}

// The tree copies the text during the insert, so the caller's string need not outlive the call.
// `record` is a PageRecord pointer, or 0 for a node without a page.
HTREEITEM InsertNode(HWND tree, HTREEITEM parent, const std::wstring& text, LPARAM record)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.lParam = record;
    return reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::wstring NodeText(HWND tree, HTREEITEM item)
{
    // Starts empty, so a failed query gives an empty string; there is room for 511 characters and
    // the terminator.
    wchar_t text[512] = L"";
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = 512;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return text;
}

bool IsRibbonLikeTheme()
{
    const XTPPaintTheme theme = HB_GlobalAppSettings::Instance().GUIParams.ThemeOptions.CommandBars.theme;
    return theme == XTPPaintTheme::Office2007 || theme == XTPPaintTheme::Ribbon;
}
} // namespace

HB_PropertySheet::HB_PropertySheet() : Sizeable_PropertyPage(kTemplateId)
{
    m_headerShown = 1;
    m_headerTitle = HB_StringTable::Instance().GetStringOr(L"System.GUI.Settings");
    m_headerDescription = HB_StringTable::Instance().GetStringOr(L"System.GUI.SettingsDesc");
    m_bannerBitmapId = kBannerId;
    m_buttonFlags = kApplyButton | kCancelButton | kOkButton;
}

HB_PropertySheet::~HB_PropertySheet()
{
    // The pages' windows go (with the dialog's) before the pages themselves.
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    // Gives up the one reference per page that AddPage kept.
    for (auto& [key, record] : m_pages)
        record.page->Release();
}

void HB_PropertySheet::DoDataExchange()
{
    BindControl(kTreeId, m_tree);
    BindControl(kFrameId, m_frame);
    BindControl(kGroupBoxId, m_groupBox);
}

// Takes over the caller's reference: the map keeps it on success, and the failure and duplicate
// paths release it. If this throws, the reference is still the caller's, and CollectPages releases
// it. The dialog's window must exist, as it becomes the page's parent.
void HB_PropertySheet::AddPage(IHBSettingsPage* page)
{
    const HBSettingsPageInfo* info = nullptr;
    HWND window = nullptr;
    if (page->GetInfo(&info) != HB_OK || !info || page->Create(m_hWnd, &window) != HB_OK || !window)
    {
        // A window that a failed page left in the dialog would stand there for good.
        if (window && IsWindow(window) && IsChild(m_hWnd, window))
            ::DestroyWindow(window);
        page->Release();
        return;
    }
    // Only the selected page shows; it is shown when its node is selected.
    ::ShowWindow(window, SW_HIDE);
    // Null strings count as empty. The pair is the page's identity, so of two pages with equal
    // caption and description the first one collected stays.
    std::pair<std::wstring, std::wstring> key{info->caption ? info->caption : L"",
                                              info->description ? info->description : L""};
    if (m_pages.count(key))
    {
        // A page whose place is taken goes, its window first (it may still use the page).
        if (IsWindow(window))
            ::DestroyWindow(window);
        page->Release();
        return;
    }
    // The record copies both strings before the next line moves the key away.
    PageRecord record{key.first, key.second, window, page, 0};
    m_pages.emplace(std::move(key), std::move(record));
}

void HB_PropertySheet::CollectPages()
{
    for (const ModuleManager::ModuleRecord& loaded : ModuleManager::Instance().Modules())
    {
        IHBModule* module = loaded.module;
        if (!module)
            continue;
        // Held until the module's pages have been fetched, so that the module outlives the calls
        // made on it here.
        module->AddRef();
        uint32_t count = 0;
        if (module->GetSettingsPageCount(&count) == HB_OK)
            for (uint32_t index = 0; index < count; ++index)
            {
                IHBSettingsPage* page = nullptr;
                if (module->GetSettingsPage(index, &page) == HB_OK && page)
                {
                    try
                    {
                        AddPage(page);
                    }
                    catch (...)
                    {
                        page->Release(); // not in the map: no memory for its record
                    }
                }
            }
        module->Release();
    }
}

// Relies on the map's order: pages with the same caption are neighbours, and an empty description
// sorts first. Keys (A, ""), (A, x), (B, y) give node A carrying its own page with child x, then
// node B without a page and with child y.
void HB_PropertySheet::BuildTree()
{
    const HWND tree = m_tree.m_hWnd;
    if (!tree)
        return;
    HTREEITEM group = nullptr, first = nullptr;
    const std::wstring* groupCaption = nullptr;
    for (auto& [key, record] : m_pages)
    {
        if (!groupCaption || record.caption != *groupCaption)
        {
            // A node can be expanded only once it has children, so a group is opened when the next
            // one begins; the last group is opened after the loop.
            if (group)
                ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(group));
            group = InsertNode(tree, TVI_ROOT, record.caption, 0);
            // Points into a map node, which does not move, so it stays valid on later turns.
            groupCaption = &record.caption;
            if (!first)
                first = group;
        }
        if (record.description.empty())
        {
            TVITEMW attach{};
            attach.mask = TVIF_PARAM;
            attach.hItem = group;
            attach.lParam = reinterpret_cast<LPARAM>(&record);
            ::SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&attach));
        }
        else
        {
            InsertNode(tree, group, record.description, reinterpret_cast<LPARAM>(&record));
        }
    }
    if (group)
        ::SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(group));
    // Selecting makes the tree notify the dialog, which brings up the first page, or the hint,
    // through SwitchPage.
    if (first)
        ::SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(first));
}

BOOL HB_PropertySheet::OnInitDialog()
{
    SetTextIfAny(GetDlgItem(kTreeLabelId), L"System.GUI.Settings.Category");
    SetTextIfAny(GetDlgItem(kSelectGroupId), L"System.GUI.Settings.SelectGroup");
    CollectPages();
    Sizeable_PropertyPage::OnInitDialog();
    // Needs both steps above: the pages in the map and the tree control bound.
    BuildTree();
    // Comes last, so that a change message sent during the set-up does not leave Apply enabled.
    if (const HWND apply = GetDlgItem(kApplyId))
        ::EnableWindow(apply, FALSE);
    return TRUE;
}

// Gives null for no item, a failed query or a group node without a page; SwitchPage then shows the
// "select a group" text instead.
HB_PropertySheet::PageRecord* HB_PropertySheet::RecordOf(HTREEITEM item) const
{
    if (!item || !m_tree.m_hWnd)
        return nullptr;
    TVITEMW query{};
    query.mask = TVIF_PARAM;
    query.hItem = item;
    if (!::SendMessageW(m_tree.m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query)))
        return nullptr;
    return reinterpret_cast<PageRecord*>(query.lParam);
}

void HB_PropertySheet::SwitchPage(HTREEITEM previous, HTREEITEM next)
{
    if (PageRecord* old = RecordOf(previous); old && IsWindow(old->window))
    {
        ::EnableWindow(old->window, FALSE);
        ::ShowWindow(old->window, SW_HIDE);
    }
    const HWND selectGroup = GetDlgItem(kSelectGroupId);
    if (PageRecord* shown = RecordOf(next); shown && IsWindow(shown->window))
    {
        RECT place{};
        // The frame only marks the place for the page. Its screen rectangle is mapped to client
        // coordinates, which MoveWindow expects for a child: with the client origin at (300, 200),
        // a frame at (500, 240) puts the page at (200, 40).
        m_frame.GetWindowRect(&place);
        MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
        ::MoveWindow(shown->window, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
        ::ShowWindow(shown->window, SW_SHOW);
        ::EnableWindow(shown->window, TRUE);
        ::ShowWindow(selectGroup, SW_HIDE);
    }
    else
    {
        ::ShowWindow(selectGroup, SW_SHOW);
    }
    if (next)
    {
        std::wstring title = NodeText(m_tree.m_hWnd, next);
        const auto parent = reinterpret_cast<HTREEITEM>(
            ::SendMessageW(m_tree.m_hWnd, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(next)));
        // A page x under group A is titled "A::x", the group itself just "A". One step up is
        // enough, as the tree has two levels.
        if (parent)
            title = NodeText(m_tree.m_hWnd, parent) + L"::" + title;
        m_groupBox.SetWindowText(title.c_str());
    }
    if (IsRibbonLikeTheme())
        InvalidateRect(m_hWnd, nullptr, TRUE);
}

void HB_PropertySheet::ApplyAll()
{
    for (auto& [key, record] : m_pages)
        if (record.modified)
        {
            // Cleared before the call, so a change reported from inside Apply marks the record
            // again rather than being lost.
            record.modified = 0;
            record.page->Apply();
        }
}

void HB_PropertySheet::OnApply()
{
    ApplyAll();
    if (const HWND apply = GetDlgItem(kApplyId))
        ::EnableWindow(apply, FALSE);
}

void HB_PropertySheet::OnOK()
{
    // The pages are applied while their windows still exist, before the dialog ends.
    ApplyAll();
    EndDialog(kOkId);
}

LRESULT HB_PropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NOTIFY:
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->idFrom == static_cast<UINT_PTR>(kTreeId) &&
            (header->code == TVN_SELCHANGEDW || header->code == TVN_SELCHANGEDA))
        {
            // The item handles stand at the same places in both forms of the record.
            const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
            SwitchPage(change->itemOld.hItem, change->itemNew.hItem);
            return 0;
        }
        break;
    }
    case kPageChanged:
    {
        if (m_tree.m_hWnd)
        {
            const auto selected = reinterpret_cast<HTREEITEM>(
                ::SendMessageW(m_tree.m_hWnd, TVM_GETNEXTITEM, TVGN_CARET, 0));
            // The message does not name its sender, so the change is booked on the selected page,
            // the one SwitchPage has left shown and enabled.
            if (PageRecord* record = RecordOf(selected))
                record->modified = 1;
        }
        if (const HWND apply = GetDlgItem(kApplyId))
            ::EnableWindow(apply, TRUE);
        return 0;
    }
    default:
        break;
    }
    return Sizeable_PropertyPage::WindowProc(message, wParam, lParam);
}

void ShowSettingsDialog()
{
    // A new sheet each time: leaving without Apply or OK drops the pages with their marks, and
    // Apply is not called on them.
    HB_PropertySheet sheet;
    sheet.DoModal();
}
} // namespace Harbor_Base
