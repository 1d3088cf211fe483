/*
 * Makes popup bars bound to their command bars and keeps the caption, id and width for tearing
 * them off. Setting these reports a change. Copying and the property exchange both let the base
 * bar do its part first and then handle the three values.
 */
#include "toolkit/PopupBar.h"

#include "toolkit/PropExchange.h"

XTP_IMPLEMENT_BAR_CLASS(CXTPPopupBar)
XTP_IMPLEMENT_BAR_CLASS(CXTPPopupToolBar)

CXTPPopupBar* CXTPPopupBar::CreatePopupBar(CXTPCommandBars* commandBars)
{
    auto* bar = new CXTPPopupBar;
    bar->SetCommandBars(commandBars);
    return bar;
}

CXTPPopupToolBar* CXTPPopupToolBar::CreatePopupToolBar(CXTPCommandBars* commandBars)
{
    auto* bar = new CXTPPopupToolBar;
    bar->SetCommandBars(commandBars);
    return bar;
}

void CXTPPopupBar::SetTearOffPopup(const wchar_t* caption, UINT id, int width)
{
    // A null caption is stored as an empty one.
    m_tearOffCaption = caption ? caption : L"";
    m_tearOffId = id;
    m_tearOffWidth = width;
    Changed();
}

BOOL CXTPPopupBar::IsTearOffPopup(std::wstring* caption, UINT* id, int* width) const
{
    if (caption)
        *caption = m_tearOffCaption;
    if (id)
        *id = m_tearOffId;
    if (width)
        *width = m_tearOffWidth;
    return m_tearOffId != 0;
}

void CXTPPopupBar::Copy(const CXTPCommandBar* from, BOOL recursive)
{
    CXTPCommandBar::Copy(from, recursive);
    // A source that is not a popup bar leaves the tear-off values as they were.
    if (auto* popup = dynamic_cast<const CXTPPopupBar*>(from); popup && popup != this)
    {
        m_tearOffCaption = popup->m_tearOffCaption;
        m_tearOffId = popup->m_tearOffId;
        m_tearOffWidth = popup->m_tearOffWidth;
    }
}

void CXTPPopupBar::DoPropExchange(CXTPPropExchange* px)
{
    CXTPCommandBar::DoPropExchange(px);
    PX_String(px, L"TearOffCaption", m_tearOffCaption);
    PX_UInt(px, L"TearOffId", m_tearOffId);
    // Keep this 400 equal to the width's initial value in the header.
    PX_Int(px, L"TearOffWidth", m_tearOffWidth, 400);
}
