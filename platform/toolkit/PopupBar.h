#pragma once
// Popup bars: the drop-down of a popup control (a menu, or a small tool bar in tool-bar mode),
// optionally torn off into a floating tool bar.
#include "toolkit/CommandBar.h"

#include <string>

class CXTPPopupBar : public CXTPCommandBar
{
    XTP_DECLARE_BAR_CLASS(CXTPPopupBar)
public:
    CXTPPopupBar() : CXTPCommandBar(xtpBarTypePopup) {}

    // A new popup bar for the command bars (not in their list); the caller holds its reference.
    static CXTPPopupBar* CreatePopupBar(CXTPCommandBars* commandBars);

    // With an id other than 0 the popup can be torn off into a floating tool bar with the caption,
    // that id and width; id 0 switches tearing off off.
    void SetTearOffPopup(const wchar_t* caption, UINT id, int width = 400);
    BOOL IsTearOffPopup() const noexcept { return m_tearOffId != 0; }
    BOOL IsTearOffPopup(std::wstring* caption, UINT* id, int* width) const;

    // Popup tool bars show their controls as a small tool bar, not as menu items.
    virtual BOOL IsPopupToolBar() const noexcept { return FALSE; }

    void Copy(const CXTPCommandBar* from, BOOL recursive) override;
    void DoPropExchange(CXTPPropExchange* px) override;

private:
    std::wstring m_tearOffCaption;
    UINT m_tearOffId = 0;
    int m_tearOffWidth = 400;
};

class CXTPPopupToolBar : public CXTPPopupBar
{
    XTP_DECLARE_BAR_CLASS(CXTPPopupToolBar)
public:
    static CXTPPopupToolBar* CreatePopupToolBar(CXTPCommandBars* commandBars);
    BOOL IsPopupToolBar() const noexcept override { return TRUE; }
};
