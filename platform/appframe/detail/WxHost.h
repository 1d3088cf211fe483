#pragma once
// The wx window behind a framework window (for the framework's own .cpp files): a wx window class
// whose messages go to the owner object's WindowProc first (the default goes back to wx), and
// which outlives its window only until the next idle time.
#include "appframe/Ids.h"
#include "appframe/Wnd.h"
#include "appframe/detail/Creation.h"
#include "appframe/detail/NativeWindow.h"
#include "appframe/detail/WndAccess.h"

#include <wx/app.h>
#include <wx/window.h>

// wx's handle map (in wx's window.cpp, not in its headers).
void wxRemoveHandleAssociation(wxWindowMSW* win);

namespace AppFrame::Detail
{
// The command that an owner routed without success and now hands to wx's default handling: wx
// raises menu events for it (also to other frames, such as the active MDI child), which must not
// be routed once more. One GUI thread, one such command at a time.
UINT& RoutedCommand() noexcept;

// The window and everything wx put inside it are gone (or going, at WM_NCDESTROY): wx must forget
// the handles, so that nothing destroys them again and a new window with a reused handle is not
// taken for one of these.
inline void ForgetHandles(wxWindow& window)
{
    // The system destroys a window's children and owned windows with it.
    for (wxWindow* child : window.GetChildren())
        if (child)
            ForgetHandles(*child);
    if (window.GetHWND())
    {
        wxRemoveHandleAssociation(&window);
        window.SetHWND(nullptr);
    }
}

inline long WxStyleOf(DWORD style)
{
    long wx = 0;
    if ((style & WS_CAPTION) == WS_CAPTION)
        wx |= wxCAPTION;
    if (style & WS_SYSMENU)
        wx |= wxSYSTEM_MENU | wxCLOSE_BOX;
    if (style & WS_THICKFRAME)
        wx |= wxRESIZE_BORDER;
    if (style & WS_MINIMIZEBOX)
        wx |= wxMINIMIZE_BOX;
    if (style & WS_MAXIMIZEBOX)
        wx |= wxMAXIMIZE_BOX;
    if (style & WS_CLIPCHILDREN)
        wx |= wxCLIP_CHILDREN;
    return wx | wxFULL_REPAINT_ON_RESIZE;
}

template <class Base>
class FrameHost : public Base, public NativeWindow
{
public:
    explicit FrameHost(Wnd& owner) : m_owner(&owner)
    {
        // The owner lays the frame out (RecalcLayout); wx's own layout would fight it.
        this->Bind(wxEVT_SIZE, [](wxSizeEvent&) {});
        // Commands that wx raises without a WM_COMMAND of the frame (tool bars, popup menus of
        // wx) go through the owner's routing as well.
        this->Bind(wxEVT_MENU, &FrameHost::OnMenuEvent, this);
    }

    ~FrameHost() override
    {
        m_deleting = true;
        // Still this class: the owner sees the end of a window that wx is deleting.
        const HWND handle = static_cast<HWND>(this->GetHWND());
        if (handle && IsWindow(handle))
            ::DestroyWindow(handle);
    }

    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_COMMAND)
            return BaseProc(message, wParam, lParam);
        // wx may turn the command into menu events: the owner routed it already.
        const UINT saved = RoutedCommand();
        RoutedCommand() = m_noted;
        const LRESULT result = BaseProc(message, wParam, lParam);
        RoutedCommand() = saved;
        return result;
    }

    void NoteRoutedCommand(UINT id) noexcept override { m_noted = id; }
    void OwnerGone() noexcept override { m_owner = nullptr; }
    void* WxWindow() noexcept override { return static_cast<wxWindow*>(this); }

    WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wParam, WXLPARAM lParam) override
    {
        if (message == WM_WINDOWPOSCHANGED)
            FollowVisibility(*reinterpret_cast<const WINDOWPOS*>(lParam));
        LRESULT result;
        bool ownerDeleted = false;
        if (Wnd* owner = m_owner)
        {
            m_noted = UINT(-1);
            result = Dispatch(*owner, message, wParam, lParam, false, &ownerDeleted);
            if (ownerDeleted)
                m_owner = nullptr;
        }
        else
        {
            result = BaseProc(message, wParam, lParam);
        }
        if (message == WM_NCDESTROY)
            WindowGone();
        return result;
    }

    // The real window's styles whatever wx's style flags say, so that wx never changes them.
    WXDWORD MSWGetStyle(long flags, WXDWORD* exStyle) const override
    {
        if (!m_exactStyles)
            return Base::MSWGetStyle(flags, exStyle);
        const HWND handle = static_cast<HWND>(this->GetHWND());
        if (exStyle)
            *exStyle = handle ? static_cast<WXDWORD>(GetWindowLongPtrW(handle, GWL_EXSTYLE)) : m_exStyle;
        return handle ? static_cast<WXDWORD>(GetWindowLongPtrW(handle, GWL_STYLE)) : m_style;
    }

    bool SawNcDestroy() const noexcept { return m_sawNcDestroy; }

protected:
    virtual LRESULT BaseProc(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return Base::MSWWindowProc(message, wParam, lParam);
    }

    // Makes the window; the wx side of the frame is set up by the caller first.
    bool MakeWindow(CREATESTRUCTW& cs)
    {
        m_style = cs.style;
        m_exStyle = cs.dwExStyle;
        m_exactStyles = true;
        HWND handle;
        {
            CreationScope scope(*m_owner);
            wxWindowCreationHook hook(this);
            handle = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                     cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
        }
        if (!handle)
            return false;
        this->SubclassWin(handle);
        // The class's procedure is ours, which leads back here: wx's default is the system's.
        this->MSWSetOldWndProc(nullptr);
        this->m_isShown = (GetWindowLongPtrW(handle, GWL_STYLE) & WS_VISIBLE) != 0;
        return true;
    }

    Wnd* m_owner;

private:
    void FollowVisibility(const WINDOWPOS& pos)
    {
        if (pos.flags & SWP_SHOWWINDOW)
            this->m_isShown = true;
        else if (pos.flags & SWP_HIDEWINDOW)
            this->m_isShown = false;
    }

    void OnMenuEvent(wxCommandEvent& event)
    {
        const UINT id = static_cast<UINT>(event.GetId());
        Wnd* owner = m_owner;
        if (!owner || id == RoutedCommand() || !owner->OnCmdMsg(id, kCommand, nullptr))
            event.Skip();
    }

protected:
    // wx windows of the frame that are not among its children.
    virtual void ForgetOtherHandles() {}

    void WindowGone()
    {
        m_sawNcDestroy = true;
        ForgetHandles(*this);
        ForgetOtherHandles();
        if (Wnd* owner = m_owner)
        {
            m_owner = nullptr;
            WndAccess::FinishNcDestroy(*owner); // may delete the owner
        }
        if (!m_deleting && wxTheApp)
            wxTheApp->ScheduleForDestruction(this);
    }

    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    UINT m_noted = UINT(-1); // the command of the current WM_COMMAND that the owner routed
    bool m_deleting = false;
    bool m_sawNcDestroy = false;
    bool m_exactStyles = false; // the window was made from a record: its styles are the record's
};

} // namespace AppFrame::Detail
