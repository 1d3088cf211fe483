#pragma once
// A template dialog that the user can resize: controls follow the size by their anchors, a size
// grip sits in the bottom-right corner, the dialog never gets smaller than its template, and its
// placement can be kept in the application's profile.
#include "appframe/Dialog.h"

#include <string>
#include <vector>

// Where a control's corner moves when the dialog grows: the fraction of the growth, horizontally
// and vertically (0: stays with the left/top edge, 1: follows the right/bottom edge).
struct XTP_RESIZEPOINT
{
    float x;
    float y;
};

inline constexpr XTP_RESIZEPOINT XTP_ANCHOR_TOPLEFT{0.0f, 0.0f};
inline constexpr XTP_RESIZEPOINT XTP_ANCHOR_TOPCENTER{0.5f, 0.0f};
inline constexpr XTP_RESIZEPOINT XTP_ANCHOR_TOPRIGHT{1.0f, 0.0f};
inline constexpr XTP_RESIZEPOINT XTP_ANCHOR_MIDDLELEFT{0.0f, 0.5f};
inline constexpr XTP_RESIZEPOINT XTP_ANCHOR_MIDDLECENTER{0.5f, 0.5f};
inline constexpr XTP_RESIZEPOINT XTP_ANCHOR_MIDDLERIGHT{1.0f, 0.5f};
inline constexpr XTP_RESIZEPOINT XTP_ANCHOR_BOTTOMLEFT{0.0f, 1.0f};
inline constexpr XTP_RESIZEPOINT XTP_ANCHOR_BOTTOMCENTER{0.5f, 1.0f};
inline constexpr XTP_RESIZEPOINT XTP_ANCHOR_BOTTOMRIGHT{1.0f, 1.0f};

enum XTPResizeFlags : unsigned
{
    xtpResizeNoSizeIcon = 0x01,   // no size grip
    xtpResizeNoHorizontal = 0x02, // the width stays
    xtpResizeNoVertical = 0x04,   // the height stays
    xtpResizeNoMinsize = 0x08,    // may become smaller than the template
};

class CXTPResizeDialog : public AppFrame::Dialog
{
public:
    // The size grip's control id.
    static constexpr int kSizeGripId = 0x7FFE;

    explicit CXTPResizeDialog(UINT templateId, AppFrame::Wnd* parent = nullptr, unsigned flags = 0);
    ~CXTPResizeDialog() override;

    // Makes the frame resizable (the client size stays), adds the size grip and takes the
    // template's layout as the starting point of the anchors. Derived classes call it first.
    BOOL OnInitDialog() override;

    // Anchors a control of the dialog (after OnInitDialog); a control anchored again takes the
    // new anchors. FALSE when there is no such control.
    BOOL SetResize(int id, XTP_RESIZEPOINT topLeft, XTP_RESIZEPOINT bottomRight);
    BOOL SetResize(HWND control, XTP_RESIZEPOINT topLeft, XTP_RESIZEPOINT bottomRight);

    // Window sizes (pixels) the user can drag to; the minimum is the initial size unless the
    // flags say otherwise, no maximum unless set.
    void SetMinSize(SIZE size) noexcept { m_minSize = size; }
    void SetMaxSize(SIZE size) noexcept { m_maxSize = size; }
    SIZE GetMinSize() const noexcept { return m_minSize; }
    void SetFlag(unsigned flags) noexcept { m_flags = flags; }
    unsigned GetFlags() const noexcept { return m_flags; }

    // The window's placement (normal position and size, maximised or not) in the application's
    // profile: section = name, entry "WindowPlacement". FALSE without application or window.
    BOOL SavePlacement(const wchar_t* name) const;
    // Restores a placement saved by SavePlacement. FALSE (and nothing changes) when none is stored,
    // it is malformed, or its rectangle lies on no monitor (a monitor that has gone since).
    BOOL LoadPlacement(const wchar_t* name);

    // Places the anchored controls for the current client size.
    void Size();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Anchored
    {
        HWND control;
        RECT initial; // in the dialog's client coordinates at the initial client size
        XTP_RESIZEPOINT topLeft;
        XTP_RESIZEPOINT bottomRight;
    };

    unsigned m_flags;
    SIZE m_minSize{};
    SIZE m_maxSize{};
    SIZE m_initialClient{};
    bool m_ready = false;
    std::vector<Anchored> m_anchored;
};
