/*
 * Runs the main window that holds each document in an MDI child frame, optionally with a tab strip
 * over the MDI client. Document operations go from the active or enumerated child frame to its
 * view and then to the document, whose CanClose answer decides whether the frame may go. A
 * right-click on a tab stores that tab in m_contextTab and shows a menu which the document can
 * extend. The chosen command arrives later through OnOwnCmdMsg and looks the stored tab up again,
 * because it may have closed meanwhile.
 */
#include "frames/MainFrameMDI.h"

#include "AppSettings.h"
#include "frames/ChildFrame.h"
#include "frames/PluginViewRegistry.h"
#include "strings/StringTable.h"

#include "appframe/Ids.h"
#include "appframe/Resources.h"
#include "toolkit/CommandBars.h"
#include "toolkit/PaintManager.h"
#include "toolkit/TabClientWnd.h"

#include <algorithm>
#include <vector>

namespace Harbor_Base
{
namespace
{
// Visible, minimised and maximised are taken out: the window is shown once the modules started.
constexpr DWORD kMdiStyleMask = 0xCEFFFFFF;
constexpr DWORD kTabClientFlags = 0x12;

// The result may be empty, so callers test it and leave the menu's existing text in place when
// there is no string.
std::shared_ptr<std::wstring> StringOf(const wchar_t* name)
{
    return HB_StringTable::Instance().GetString(name);
}
} // namespace

HB_MainFrame_MDI::HB_MainFrame_MDI()
{
    PublishService(L"BuiltIn::ChangeTheme", &HB_MainFrame_MDI::ChangeTheme);
}

// After a normal OnDestroy the tab pointer is already null and the delete does nothing; it matters
// only for an object whose window never went through that step.
HB_MainFrame_MDI::~HB_MainFrame_MDI()
{
    Unregister();
    delete m_tabClient;
}

HBSTATUS HB_MainFrame_MDI::ChangeTheme(CXTPPaintManager* paintManager)
{
    CXTPPaintManager::SetCustomTheme(paintManager);
    return HB_OK;
}

BOOL HB_MainFrame_MDI::PreCreateWindow(CREATESTRUCTW& cs)
{
    // The mask is the complement of 0x31000000, which is WS_MINIMIZE (0x20000000), WS_VISIBLE
    // (0x10000000) and WS_MAXIMIZE (0x01000000) together; the other style bits pass through.
    return PreCreateMainWindow(cs, kMdiStyleMask);
}

int HB_MainFrame_MDI::OnCreate(LPCREATESTRUCTW cs)
{
    return CreateMainWindow(cs);
}

// Needs the MDI client window to exist, since the tabs attach to it. With tabbed documents
// switched off m_tabClient stays null, which the tab methods check for.
void HB_MainFrame_MDI::CreateTabClient()
{
    if (!Gui().TabbedDocuments)
        return;
    m_tabClient = new CXTPTabClientWnd();
    m_tabClient->EnableToolTips(1);
    m_tabClient->Attach(m_hWndMDIClient, FALSE);
    m_tabClient->SetFlags(kTabClientFlags);
}

void HB_MainFrame_MDI::OnDestroy()
{
    HB_MainFrameCommon::OnDestroy();
    // The member is cleared before Detach, so code reached from there finds no tab client, and the
    // destructor cannot delete it a second time.
    if (CXTPTabClientWnd* tabs = std::exchange(m_tabClient, nullptr))
    {
        tabs->Detach();
        delete tabs;
    }
    m_contextTab = nullptr;
}

void HB_MainFrame_MDI::EnableFrameTheme(bool on)
{
    if (CXTPCommandBars* bars = GetCommandBars())
        bars->EnableFrameTheme(on ? TRUE : FALSE);
}

// --- documents -------------------------------------------------------------------------------

HBSTATUS HB_MainFrame_MDI::CreateDocument(IHBView* document, const wchar_t* selectCaption)
{
    // A second frame for the same document is refused with 2 before anything is made.
    auto* frame = new HB_ChildFrame(document, selectCaption);
    // A frame whose creation fails has deleted itself, with its view and its reference.
    if (!frame->Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, AppFrame::FrameWnd::rectDefault, this))
        return HB_FAIL;
    return HB_OK;
}

// The view's direct parent window is taken as its child frame. True means the activation request
// was sent to the MDI client; false means there was no frame or no client.
bool HB_MainFrame_MDI::SelectDocument(HB_PluginView& view)
{
    const HWND frame = GetAncestor(view.GetSafeHwnd(), GA_PARENT);
    if (!frame || !m_hWndMDIClient)
        return false;
    ::SendMessageW(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(frame), 0);
    return true;
}

bool HB_MainFrame_MDI::IsDocumentActive(IHBView* document)
{
    // The cast gives null both when no child is active and when the active child is of another
    // type.
    auto* active = dynamic_cast<HB_ChildFrame*>(MDIGetActive());
    return active && active->View().Document() == document;
}

IHBView* HB_MainFrame_MDI::ActiveDocument()
{
    auto* active = dynamic_cast<HB_ChildFrame*>(MDIGetActive());
    return active ? active->View().Document() : nullptr;
}

void HB_MainFrame_MDI::CloseActiveDocument()
{
    AppFrame::MDIChildWnd* active = MDIGetActive();
    if (!active)
        return;
    // Only a shell child frame with a document is asked first; any other active child is destroyed
    // at once.
    if (auto* child = dynamic_cast<HB_ChildFrame*>(active))
    {
        IHBView* document = child->View().Document();
        if (document && document->CanClose() != HB_OK)
            return;
    }
    MDIDestroy(active);
}

void HB_MainFrame_MDI::CloseAllDocuments()
{
    // Every visible shell child frame of the MDI client whose view agrees, in window order; the
    // next window is taken before the current one goes.
    if (!m_hWndMDIClient)
        return;
    HWND child = ::GetWindow(m_hWndMDIClient, GW_CHILD);
    while (child)
    {
        const HWND next = ::GetWindow(child, GW_HWNDNEXT);
        // The permanent lookup returns only windows that already have an object, so other windows
        // inside the MDI client give null and are skipped.
        auto* frame = dynamic_cast<HB_ChildFrame*>(AppFrame::Wnd::FromHandlePermanent(child));
        if (frame && ::IsWindowVisible(child))
        {
            // Unlike CloseActiveDocument, a frame without a document is left open here.
            IHBView* document = frame->View().Document();
            if (document && document->CanClose() == HB_OK)
                MDIDestroy(frame);
        }
        child = next;
    }
}

bool HB_MainFrame_MDI::AnyDocumentClosable()
{
    const std::vector<HB_PluginView*> views = PluginViewRegistry::Views();
    // The search stops at the first document that agrees, so later ones are not asked; with no
    // views the answer is false.
    return std::any_of(views.begin(), views.end(), [](HB_PluginView* view) {
        return view->Document() && view->Document()->CanClose() == HB_OK;
    });
}

// --- the tab menu ----------------------------------------------------------------------------

CXTPTabManagerItem* HB_MainFrame_MDI::ContextTab() const noexcept
{
    // The stored pointer is only compared with the current items, never dereferenced, so a tab
    // that has gone since the right-click yields null.
    if (!m_contextTab || !m_tabClient)
        return nullptr;
    for (int i = 0; i < m_tabClient->GetItemCount(); ++i)
        if (m_tabClient->GetItem(i) == m_contextTab)
            return m_contextTab;
    return nullptr;
}

HB_ChildFrame* HB_MainFrame_MDI::ChildFrameOf(CXTPTabManagerItem* tab) const
{
    return tab ? dynamic_cast<HB_ChildFrame*>(AppFrame::Wnd::FromHandlePermanent(tab->GetHandle())) : nullptr;
}

void HB_MainFrame_MDI::OnTabContextMenu(HWND window, POINT point)
{
    if (!window || !m_tabClient)
        return;
    POINT client = point;
    ::ScreenToClient(window, &client);
    // The hit test uses the converted copy while the menu below needs the original screen
    // position. A miss also overwrites the tab remembered from an earlier click.
    m_contextTab = m_tabClient->HitTest(client);
    if (!m_contextTab)
        return;
    HMENU resource = LoadMenuW(AppFrame::ResourceHandle(), MAKEINTRESOURCEW(kTabMenuResource));
    if (!resource)
        return;
    HMENU popup = GetSubMenu(resource, 0);
    FillTabMenu(popup);
    if (CXTPCommandBars* bars = GetCommandBars())
        bars->TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, nullptr);
    // Destroying the loaded menu also destroys its popup, so the popup needs no call of its own.
    DestroyMenu(resource);
}

void HB_MainFrame_MDI::FillTabMenu(HMENU menu)
{
    if (const auto text = StringOf(L"System.GUI.MDITabView.CloseThis"))
        ModifyMenuW(menu, kCloseTab, MF_BYCOMMAND | MF_STRING, kCloseTab, text->c_str());
    if (m_tabClient && m_tabClient->GetItemCount() >= 2)
    {
        if (const auto text = StringOf(L"System.GUI.MDITabView.CloseAllButThis"))
            ModifyMenuW(menu, kCloseOtherTabs, MF_BYCOMMAND | MF_STRING, kCloseOtherTabs, text->c_str());
    }
    else
    {
        // With fewer than two tabs there is nothing else to close, so the entry is removed.
        DeleteMenu(menu, kCloseOtherTabs, MF_BYCOMMAND);
    }

    HB_ChildFrame* frame = ChildFrameOf(ContextTab());
    IHBView* document = frame ? frame->View().Document() : nullptr;
    if (!document)
        return;
    CXTPCommandBars* bars = GetCommandBars();
    if (CXTPControlActions* actions = bars ? bars->GetActions() : nullptr)
    {
        CXTPControlAction* closeThis = actions->Add(kCloseTab);
        CXTPControlAction* closeOthers = actions->Add(kCloseOtherTabs);
        if (const auto text = StringOf(L"System.GUI.MDITabView.CloseThisDesc"); text && closeThis)
            closeThis->SetDescription(text->c_str());
        if (const auto text = StringOf(L"System.GUI.MDITabView.CloseAllButThisDesc"); text && closeOthers)
            closeOthers->SetDescription(text->c_str());
    }
    // The wrapper must be attached before the document is called, because the document adds its
    // items through it.
    m_windowMenu.Attach(menu, bars);
    document->FillContextMenu(&m_windowMenu);
}

void HB_MainFrame_MDI::OnTabCommand(UINT id)
{
    CXTPTabManagerItem* context = ContextTab();
    if (id == kCloseTab)
    {
        if (context)
            ::SendMessageW(context->GetHandle(), WM_CLOSE, 0, 0);
        return;
    }
    if (id == kCloseOtherTabs)
    {
        if (!m_tabClient)
            return;
        // Handles are gathered before anything closes, because closing shifts the indexes. With
        // tabs A, B, C and C kept, closing A inside the loop would move B to index 0 and the next
        // step would skip it.
        std::vector<HWND> others;
        for (int i = 0; i < m_tabClient->GetItemCount(); ++i)
            if (CXTPTabManagerItem* tab = m_tabClient->GetItem(i); tab != context)
                others.push_back(tab->GetHandle());
        // Closing one window may take another with it, so each handle is checked again before use.
        for (HWND window : others)
            if (::IsWindow(window))
                ::SendMessageW(window, WM_CLOSE, 0, 0);
        return;
    }
    if (id >= HB_WindowMenu::kFirstItemId && id <= HB_WindowMenu::kFirstItemId + HB_WindowMenu::kMaxIndex)
    {
        HB_ChildFrame* frame = ChildFrameOf(context);
        // The document receives a zero-based index: kFirstItemId + 3 arrives as 3.
        if (IHBView* document = frame ? frame->View().Document() : nullptr)
            document->OnContextCommand(id - HB_WindowMenu::kFirstItemId);
    }
}

// --- messages --------------------------------------------------------------------------------

LRESULT HB_MainFrame_MDI::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CONTEXTMENU)
    {
        // Screen coordinates are signed: on a monitor left of the primary one, 0xFF9C must become
        // -100, not 65436.
        const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        OnTabContextMenu(reinterpret_cast<HWND>(wParam), point);
    }
    return HB_MainFrameCommon::WindowProc(message, wParam, lParam);
}

BOOL HB_MainFrame_MDI::OnOwnCmdMsg(UINT id, int code, void* extra)
{
    // The tab range: only the tab commands and the view's items act; the shell's own commands
    // that also fall into it go on to their handlers.
    const bool tabCommand = id == kCloseTab || id == kCloseOtherTabs ||
                            (id >= HB_WindowMenu::kFirstItemId && id <= kTabCommandLast);
    if (code == AppFrame::kCommand && tabCommand)
    {
        // The command counts as handled even when the tab has gone and nothing happens, so it is
        // not routed further.
        OnTabCommand(id);
        return TRUE;
    }
    return HB_MainFrameCommon::OnOwnCmdMsg(id, code, extra);
}
} // namespace Harbor_Base
