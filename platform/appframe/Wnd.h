#pragma once
// Base of every window object: the window's handle, the process-wide map from handles to the
// objects that own them, subclassing of raw windows, windows of classes we register, and the
// message procedure that the framework calls for every message of such a window.
#include "appframe/CmdTarget.h"

#include <string>

namespace AppFrame
{
namespace Detail
{
class NativeWindow;
struct LifeGuard;
struct WndAccess;
} // namespace Detail

class Wnd : public CmdTarget
{
public:
    Wnd() noexcept;
    // A window that still exists is destroyed; the object's own OnDestroy and PostNcDestroy of
    // derived classes are not called any more at that point.
    ~Wnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const noexcept { return m_hWnd; }
    operator HWND() const noexcept { return m_hWnd; }

    // The object that owns the window, or null (a window we did not make or subclass).
    static Wnd* FromHandlePermanent(HWND window) noexcept;

    // Puts our procedure in front of a raw window: its messages reach WindowProc, and
    // DefWindowProc calls the procedure it had. FALSE when the object already has a window, the
    // window has an owner object already, or it is no window.
    BOOL SubclassWindow(HWND window);
    // Gives the window its old procedure back and lets go of it; answers the window.
    HWND UnsubclassWindow();

    // A window of a registered class, made with this object as its owner from its first message
    // on. The record goes through PreCreateWindow first. A class registered with
    // FrameworkWindowProc() needs nothing more; a window of another class is subclassed.
    // On failure PostNcDestroy has run (once), as after a destroyed window.
    BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style, int x,
                  int y, int width, int height, HWND parent, HMENU menuOrId, void* param = nullptr);
    BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style,
                  const RECT& rect, Wnd* parent, UINT id, void* param = nullptr);

    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
    // Destroys the window now (its WM_DESTROY and WM_NCDESTROY run before this returns).
    virtual BOOL DestroyWindow();
    // The last call for a window: after WM_NCDESTROY, once the object has let go of the handle.
    // Self-deleting window classes delete themselves here; the base does nothing.
    virtual void PostNcDestroy();

    // Every message of the window. Override it and switch on the message; pass on what you do not
    // handle to the base, whose default is DefWindowProc (and WM_COMMAND to OnCommand first).
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // What the window would do without this object: the old procedure of a subclassed window,
    // the framework's own handling of a frame, else the system's default.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: routes menu, accelerator and control commands through OnCmdMsg; TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Before a message of this window or of a child is dispatched; TRUE when it was used up here.
    virtual BOOL PreTranslateMessage(MSG* message);

    // Thin helpers over the window's handle.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL ShowWindow(int command) const;
    void UpdateWindow() const;
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL enable = TRUE) const;
    void SetWindowText(const wchar_t* text) const;
    std::wstring GetWindowText() const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id) const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0) const;
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0) const;
    void GetClientRect(RECT* rect) const;
    void GetWindowRect(RECT* rect) const;
    BOOL SetWindowPos(HWND after, int x, int y, int width, int height, UINT flags) const;
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE) const;
    HICON SetIcon(HICON icon, BOOL big) const;
    HICON GetIcon(BOOL big) const;
    void SetFont(HFONT font, BOOL redraw = TRUE) const;
    Wnd* GetParent() const;
    // While locked, the window draws nothing (the system's update lock: one window at a time).
    BOOL LockWindowUpdate() const;
    void UnlockWindowUpdate() const;

protected:
    friend struct Detail::WndAccess;

    // The framework's window object behind a frame (null for raw windows).
    Detail::NativeWindow* m_native = nullptr;
    // The procedure a subclassed (or foreign-class) window had.
    WNDPROC m_pfnSuper = nullptr;

private:
    Detail::LifeGuard* m_guards = nullptr; // those watching this object's life
    bool m_inDestructor = false;
    bool m_ncDone = false; // the last window's WM_NCDESTROY was finished
};

// The window procedure for classes whose windows the framework drives: a class registered with
// it (the splash, the shell's frame classes) gets its windows' messages to their owner objects.
WNDPROC FrameworkWindowProc() noexcept;
} // namespace AppFrame
