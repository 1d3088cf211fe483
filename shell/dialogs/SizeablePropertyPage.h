#pragma once
// The shell's base for its own dialogs: a dialog from a template resource to which it adds a row
// of standard buttons (captions from the string table), an optional header banner in the
// non-client area above the client area (bold title, wrapped description, a 61 x 61 picture),
// optional scaling to the screen relative to an 800 x 600 design, and optional centring.
//
// Derived classes set the flags, the banner's resource id and the header texts in their
// constructors.
#include "appframe/Dialog.h"

#include <cstdint>
#include <string>

namespace Harbor_Base
{
class Sizeable_PropertyPage : public AppFrame::Dialog
{
public:
    // Style flags.
    static constexpr std::uint32_t kCentre = 0x01;
    static constexpr std::uint32_t kScale = 0x02;
    // Button flags; the low eight bits are the buttons, in the order of the ids below.
    static constexpr std::uint32_t kCloseButton = 0x01;
    static constexpr std::uint32_t kApplyButton = 0x02;
    static constexpr std::uint32_t kCancelButton = 0x04;
    static constexpr std::uint32_t kOkButton = 0x08;
    static constexpr std::uint32_t kPrintButton = 0x10;
    static constexpr std::uint32_t kUserButton1 = 0x20;
    static constexpr std::uint32_t kUserButton2 = 0x40;
    static constexpr std::uint32_t kUserButton3 = 0x80;
    static constexpr std::uint32_t kAnyButton = 0xFF;
    static constexpr std::uint32_t kMaximizeBox = 0x1000;
    static constexpr std::uint32_t kMinimizeBox = 0x2000;
    // The buttons' command ids (and the codes the dialog ends with).
    static constexpr int kApplyId = 256;
    static constexpr int kCloseId = 257;
    static constexpr int kCancelId = 258;
    static constexpr int kOkId = 259;
    static constexpr int kPrintId = 260;
    static constexpr int kUserId1 = 261;
    static constexpr int kUserId2 = 262;
    static constexpr int kUserId3 = 263;
    // Heights of the header strip and of the button bar, in vertical dialog units.
    static constexpr int kHeaderUnits = 34;
    static constexpr int kButtonBarUnits = 23;

    explicit Sizeable_PropertyPage(UINT templateId);
    ~Sizeable_PropertyPage() override;

    // The buttons' actions. Apply, Print and the user buttons do nothing in the base.
    virtual void OnApply();
    virtual void OnCloseButton(); // ends the dialog with 257
    virtual void OnPrintButton();
    virtual void OnUserButton1();
    virtual void OnUserButton2();
    virtual void OnUserButton3();

    BOOL OnInitDialog() override;
    void OnOK() override;     // ends the dialog with 259
    void OnCancel() override; // ends the dialog with 258
    void DoDataExchange() override;

    // Dialog units of this page (known after initialisation) and lengths in them, in pixels.
    UINT HorizontalUnit() const noexcept { return m_unitX; }
    UINT VerticalUnit() const noexcept { return m_unitY; }
    int Horizontal(int units) const noexcept;
    int Vertical(int units) const noexcept;

    // The header strip in window coordinates (empty without header).
    RECT HeaderRect() const;
    bool IsHeaderShown() const noexcept { return m_headerShown != 0; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // The header's picture, loaded once at initialisation (null without one).
    HBITMAP BannerBitmap() const noexcept { return m_banner; }

    std::uint32_t m_styleFlags = 0;
    std::uint32_t m_buttonFlags = 0;
    UINT m_bannerBitmapId = 0;
    std::wstring m_headerTitle;
    std::wstring m_headerDescription;
    std::uint32_t m_headerShown = 0;

private:
    void ComputeUnits();
    void ResizeForBars(bool scale, SIZE screen);
    void ScaleChildren(SIZE screen);
    void CreateButtons();
    void MakeHeaderFonts();
    void PaintHeader();
    void PaintButtonBar();
    HFONT DialogFont() const;

    HWND m_buttons[8]{};
    UINT m_unitX = 0;
    UINT m_unitY = 0;
    HFONT m_titleFont = nullptr;
    HFONT m_descriptionFont = nullptr;
    HFONT m_scaledFont = nullptr;
    HBITMAP m_banner = nullptr; // premultiplied, loaded once
    SIZE m_bannerSize{};
};
} // namespace Harbor_Base
