#pragma once
// The main window of the multiple-document mode: every document is an MDI child frame, shown as
// a tab when the settings ask for tabbed documents. It also publishes "BuiltIn::ChangeTheme".
#include "frames/MainFrameCommon.h"
#include "frames/WindowMenu.h"

#include "bus/Handler.h"

class CXTPPaintManager;
class CXTPTabClientWnd;
class CXTPTabManagerItem;

namespace Harbor_Base
{
class HB_ChildFrame;

class HB_MainFrame_MDI final : public HB_MainFrameCommon<CXTPMDIFrameWnd>,
                               public Harbor::StdLib::HandlerEx<HB_MainFrame_MDI>
{
public:
    // The tab menu's commands and the range of the view's own items.
    static constexpr UINT kCloseTab = 0x8006;
    static constexpr UINT kCloseOtherTabs = 0x8007;
    static constexpr UINT kTabCommandFirst = 0x8000;
    static constexpr UINT kTabCommandLast = 0x9400;
    static constexpr UINT kTabMenuResource = 156;

    // Publishes "BuiltIn::ChangeTheme"; throws its failure.
    HB_MainFrame_MDI();
    ~HB_MainFrame_MDI() override;

    bool IsMDI() const override { return true; }

    HBSTATUS CreateDocument(IHBView* document, const wchar_t* selectCaption) override;
    bool SelectDocument(HB_PluginView& view) override;
    bool IsDocumentActive(IHBView* document) override;
    IHBView* ActiveDocument() override;
    void CloseActiveDocument() override;
    void CloseAllDocuments() override;
    bool AnyDocumentClosable() override;

    CXTPTabClientWnd* TabClient() const noexcept { return m_tabClient; }
    // The tab that the last tab menu was opened on, while it is still one of the tabs.
    CXTPTabManagerItem* ContextTab() const noexcept;

    // Fills the tab menu: the two shell items, then the context tab's view's own items.
    void FillTabMenu(HMENU menu);

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    int OnCreate(LPCREATESTRUCTW cs) override;
    void OnDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnOwnCmdMsg(UINT id, int code, void* extra) override;

    bool IsSdi() const override { return false; }
    void EnableFrameTheme(bool on) override;
    void CreateTabClient() override;

private:
    friend class Harbor::StdLib::Handler<HB_MainFrame_MDI>;
    friend class Harbor::StdLib::HandlerEx<HB_MainFrame_MDI>;

    HBSTATUS ChangeTheme(CXTPPaintManager* paintManager);
    void OnTabContextMenu(HWND window, POINT point);
    void OnTabCommand(UINT id);
    HB_ChildFrame* ChildFrameOf(CXTPTabManagerItem* tab) const;

    CXTPTabClientWnd* m_tabClient = nullptr; // owned
    CXTPTabManagerItem* m_contextTab = nullptr;
    HB_WindowMenu m_windowMenu;
};
} // namespace Harbor_Base
