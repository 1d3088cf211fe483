#pragma once
// A frame window: a real framework frame whose window is made from the creation record after
// PreCreateWindow (class, styles, rectangle and caption as the record says), with its bars laid
// out around the pane 0xE900, the command routing through its view to the application, command
// updates at idle time and the status bar's message text.
#include "appframe/ControlBar.h"
#include "appframe/Ids.h"
#include "appframe/Wnd.h"

#include <string>
#include <vector>

namespace AppFrame
{
class View;

class FrameWnd : public Wnd
{
public:
    // The system's default position and size (CW_USEDEFAULT).
    static const RECT rectDefault;

    FrameWnd() noexcept;
    ~FrameWnd() override;

    // Fills a creation record, lets PreCreateWindow change it, and makes the window exactly as the
    // record then says. The menu is a menu resource of the module state's resources (or null).
    // FALSE when the window could not be made or OnCreate answered -1; PostNcDestroy has then run,
    // which deletes a frame whose class does not override it.
    BOOL Create(const wchar_t* className, const wchar_t* title, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, Wnd* parent = nullptr, const wchar_t* menuName = nullptr,
                DWORD exStyle = 0, void* context = nullptr);

    // A record without a class gets the framework's frame class.
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    // WM_CREATE. The base does the frame's own creation work (the framework window, the client,
    // the first message text, the layout); -1 fails the creation.
    virtual int OnCreate(LPCREATESTRUCTW cs);
    // Called by OnCreate: makes what fills the client area. The base makes nothing.
    virtual BOOL OnCreateClient(LPCREATESTRUCTW cs, void* context);
    // WM_CLOSE: the base destroys the window.
    virtual void OnClose();
    // WM_DESTROY, before the children go.
    virtual void OnDestroy();
    // Frames delete themselves after their window is gone.
    void PostNcDestroy() override;

    // Places the visible bars along their edges in the order they were added, then gives the rest
    // of the client area to the child with id 0xE900.
    virtual void RecalcLayout(BOOL notify = TRUE);
    void AddControlBar(ControlBar* bar);
    void RemoveControlBar(ControlBar* bar);
    // What lays out the area left by the bars instead of the child 0xE900 (null: the child).
    void SetClientAreaLayout(ClientAreaLayout* layout) noexcept { m_clientLayout = layout; }
    ClientAreaLayout* GetClientAreaLayout() const noexcept { return m_clientLayout; }

    // The view that commands go to first: the View owning the child 0xE900.
    virtual View* GetActiveView() const;
    // The frame whose view is active: this frame, or the active MDI child.
    virtual FrameWnd* GetActiveFrame();

    // Routing: the active view, this frame's own handlers, the application.
    BOOL OnCmdMsg(UINT id, int code, void* extra) override;

    // Command updates at idle: every update source is asked; then a message text that a menu
    // replaced goes back to the tracked one.
    void AddUpdateSource(CommandUpdateSource* source);
    void RemoveUpdateSource(CommandUpdateSource* source);
    virtual void OnIdleUpdateCmdUI();
    BOOL m_bAutoMenuEnable = TRUE; // updates that no handler answered disable their command

    // The status bar's text: a string id (its text up to the first line break) or a text.
    void SetMessageText(const wchar_t* text);
    void SetMessageText(UINT id);
    // The text of a string id for the status bar; the idle message falls back to "Ready".
    virtual std::wstring GetMessageString(UINT id) const;
    // The window that shows the message text: the child with id 0xE801.
    virtual HWND GetMessageBar() const;
    // 0x362: wParam a string id, or lParam the text. Answers the previous message id.
    virtual LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    UINT m_nIDLastMessage = 0;  // the message shown last
    UINT m_nIDTracking = 0;     // the message that should be shown (the idle one between menus)
    BOOL m_bNoPopMessage = FALSE; // a menu's text is showing: idle does not put the tracked one back

    // Shows and brings the frame up; -1 chooses: normal when hidden, restored when minimised.
    virtual void ActivateFrame(int show = -1);

    // Accelerators translated for this frame before its messages are dispatched.
    HACCEL m_hAccelTable = nullptr;
    BOOL LoadAccelTable(const wchar_t* resourceName);
    BOOL PreTranslateMessage(MSG* message) override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Makes the framework window for the record; the MDI frames make theirs.
    virtual BOOL CreateNativeWindow(CREATESTRUCTW& cs);
    // What the frame's own creation needs of the framework window (the default WM_CREATE work).
    int DefaultOnCreate(LPCREATESTRUCTW cs);
    // The client area that the bars and the pane share, in client coordinates.
    virtual RECT LayoutArea() const;
    void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
    // The first links of the routing: the active view, then the frame's own handlers. TRUE when
    // one handled it (or the frame went meanwhile: nothing more is asked then).
    BOOL RouteToViewAndOwn(UINT id, int code, void* extra);

    void* m_pContext = nullptr; // the creation context of Create, for OnCreateClient

private:
    std::vector<ControlBar*> m_bars;
    ClientAreaLayout* m_clientLayout = nullptr;
    std::vector<CommandUpdateSource*> m_updateSources;
    bool m_inLayout = false;
};
} // namespace AppFrame
