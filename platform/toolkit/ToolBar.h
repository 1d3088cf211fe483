#pragma once
// Tool bars and the menu bar: command bars that dock at an edge of the frame (in a row of a dock
// bar) or float, with gripper, close switch, expand button and the customise-dialog switch.
#include "toolkit/CommandBar.h"

#include <vector>

class CXTPDockBar;

class CXTPToolBar : public CXTPCommandBar
{
    XTP_DECLARE_BAR_CLASS(CXTPToolBar)
public:
    explicit CXTPToolBar(XTPBarType type = xtpBarTypeNormal) : CXTPCommandBar(type) {}

    // The user may close (hide) the bar.
    BOOL IsCloseable() const noexcept { return m_closeable; }
    void SetCloseable(BOOL on) noexcept { m_closeable = on ? TRUE : FALSE; }
    // The bar is listed in the customise sheet.
    BOOL IsCustomizeDialogPresent() const noexcept { return m_customizeDialogPresent; }
    void SetCustomizeDialogPresent(BOOL on) noexcept { m_customizeDialogPresent = on ? TRUE : FALSE; }
    // The expand button at the bar's end: the controls that do not fit, and the bar's commands.
    BOOL IsExpandButtonVisible() const noexcept { return m_expandButton; }
    void ShowExpandButton(BOOL on) noexcept;

    void SetVisible(BOOL visible) noexcept override;

    // Where the bar stands: its dock bar (null while it floats or is placed nowhere), and its
    // rectangle in the site's client coordinates (the floating frame's rectangle on the screen
    // while it floats) as the last layout put it.
    CXTPDockBar* GetDockBar() const noexcept { return m_dockBar; }
    RECT GetBarRect() const noexcept { return m_rect; }
    // The bar's rectangle in screen coordinates.
    void GetWindowRect(RECT* rect) const noexcept;
    // Whether the bar stands upright (docked left or right, or a vertical popup).
    BOOL IsVerticalPosition() const noexcept;

    void Copy(const CXTPCommandBar* from, BOOL recursive) override;
    void DoPropExchange(CXTPPropExchange* px) override;

private:
    friend class CXTPDockBar;
    friend class CXTPCommandBars;
    BOOL m_closeable = TRUE;
    BOOL m_customizeDialogPresent = TRUE;
    BOOL m_expandButton = TRUE;
    CXTPDockBar* m_dockBar = nullptr;
    RECT m_rect{};
    RECT m_floatRect{}; // screen rectangle while floating; empty: not yet floated
};

class CXTPMenuBar : public CXTPToolBar
{
    XTP_DECLARE_BAR_CLASS(CXTPMenuBar)
public:
    CXTPMenuBar() : CXTPToolBar(xtpBarTypeMenuBar) {}

protected:
    explicit CXTPMenuBar(XTPBarType type) : CXTPToolBar(type) {}
};

// One edge of the frame: rows of tool bars (in screen order: top to bottom, left to right), each
// bar at an offset along its row.
class CXTPDockBar
{
public:
    explicit CXTPDockBar(CXTPCommandBars* commandBars, XTPBarPosition side) noexcept
        : m_commandBars(commandBars), m_side(side)
    {
    }
    CXTPDockBar(const CXTPDockBar&) = delete;
    CXTPDockBar& operator=(const CXTPDockBar&) = delete;

    XTPBarPosition GetPosition() const noexcept { return m_side; }
    BOOL IsVerticalPosition() const noexcept { return m_side == xtpBarPositionLeft || m_side == xtpBarPositionRight; }
    CXTPCommandBars* GetCommandBars() const noexcept { return m_commandBars; }

    int GetRowCount() const noexcept { return static_cast<int>(m_rows.size()); }
    // The bars of a row in their order along it.
    std::vector<CXTPToolBar*> GetRow(int row) const;
    // The row of the bar, or -1; its offset along the row (as the last layout left it).
    int FindRow(const CXTPToolBar* bar) const noexcept;
    int GetOffset(const CXTPToolBar* bar) const noexcept;
    int GetBarCount() const noexcept;

    // Puts the bar into the row at the offset (a new row before `row` when newRow, also past the
    // last row); it leaves where it stood before.
    void DockBar(CXTPToolBar* bar, int row, int offset, bool newRow);
    // Puts the bar where the rectangle (site client coordinates) falls: into the row whose band
    // holds the rectangle's middle, at its left (top) end; before the first row or after the last
    // when it falls outside them.
    void DockBarAt(CXTPToolBar* bar, const RECT& rect);
    void RemoveBar(CXTPToolBar* bar) noexcept;

    // The rectangle (site client coordinates) the dock bar stands in, and the thickness it needs
    // at a length; Layout places every visible bar in it.
    int CalcThickness(int length) const;
    void Layout(const RECT& rect);
    RECT GetRect() const noexcept { return m_rect; }

private:
    struct Entry
    {
        CXTPToolBar* bar;
        int offset;
    };
    int RowThickness(const std::vector<Entry>& row, int length) const;
    void DropEmptyRows() noexcept;
    // Lays the rows out in the rectangle; without `place` only the row bands are computed.
    void LayoutRows(const RECT& rect, bool place);

    CXTPCommandBars* m_commandBars;
    XTPBarPosition m_side;
    std::vector<std::vector<Entry>> m_rows;
    std::vector<std::pair<int, int>> m_bands; // each row's start and end across the dock bar
    RECT m_rect{};
};
