#pragma once
// The main window of the single-document mode: every document's view is a direct child of the
// frame, and exactly one of them, the last of the list, is shown and fills the client area.
#include "frames/MainFrameCommon.h"

#include "toolkit/FrameHook.h"

#include <list>

namespace Harbor_Base
{
class HB_PluginView;

class HB_MainFrame_SDI final : public HB_MainFrameCommon<CXTPFrameWnd>, public CXTPCommandBarsFrameHook
{
public:
    HB_MainFrame_SDI();
    ~HB_MainFrame_SDI() override;

    bool IsMDI() const override { return false; }

    // The SDI form of "BuiltIn::DocumentCreate".
    BOOL AddView(IHBView* document);
    // Makes a view of the list the current one; FALSE when it is not in the list.
    BOOL SelectView(HB_PluginView& view);
    // The close callback of every view: deletes it and shows the next one.
    void RemoveView(HB_PluginView& view);
    BOOL ShowView(HB_PluginView& view);
    void SetViewTitle(const wchar_t* text);

    HBSTATUS CreateDocument(IHBView* document, const wchar_t* selectCaption) override;
    bool SelectDocument(HB_PluginView& view) override;
    bool IsDocumentActive(IHBView* document) override;
    IHBView* ActiveDocument() override;
    void CloseActiveDocument() override;
    void CloseAllDocuments() override;
    bool AnyDocumentClosable() override;

    const std::list<HB_PluginView*>& Views() const noexcept { return m_views; }

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    int OnCreate(LPCREATESTRUCTW cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnOwnCmdMsg(UINT id, int code, void* extra) override;

    bool IsSdi() const override { return true; }
    void EnableFrameTheme(bool on) override;

private:
    HB_PluginView* CurrentView() const noexcept { return m_views.empty() ? nullptr : m_views.back(); }

    std::list<HB_PluginView*> m_views; // the last is the current view
};
} // namespace Harbor_Base
