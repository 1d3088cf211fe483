#pragma once
// Dialogs. Two kinds share the class:
// - from a dialog template resource (the module state's resources): a real system dialog, its
//   controls made by the system from the template; modal (DoModal) or modeless (Create);
// - without template: a framework dialog of a caption and client size, controls made in
//   OnInitDialog; modal only.
// DoModal disables the owner, runs a modal loop until EndDialog, and answers the code EndDialog
// was given (IDOK, IDCANCEL, ...).
#include "appframe/Wnd.h"

#include <string>

namespace AppFrame
{
namespace Detail
{
class ModalLoop;
}

class Dialog : public Wnd
{
public:
    // A dialog of a caption and client size (pixels); the owner null: the main window.
    Dialog(const wchar_t* caption, SIZE clientSize, Wnd* owner = nullptr);
    // A dialog from the template resource; the parent null: the main window (for DoModal).
    explicit Dialog(UINT templateId, Wnd* parent = nullptr);
    ~Dialog() override;

    // -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // Ends the modal loop with the code; does nothing for a modeless dialog.
    void EndDialog(INT_PTR result);

    // Modeless, from the template (0: the one given at construction), owned by the parent window
    // (null: none). Visible when the template says so. FALSE when no window came out.
    BOOL Create(UINT templateId = 0, HWND parent = nullptr);

    // After the window is made, before it shows: the base runs DoDataExchange. TRUE lets the
    // system set the focus.
    virtual BOOL OnInitDialog();
    // Binds the template's controls to their objects (BindControl); the base does nothing.
    virtual void DoDataExchange();
    // IDOK and IDCANCEL commands (buttons, Enter, Escape, closing); the bases end the dialog.
    virtual void OnOK();
    virtual void OnCancel();

    // The control of the dialog with the id, subclassed by the object (FALSE: no such control,
    // or it is bound already).
    BOOL BindControl(int id, Wnd& control);
    HWND GetDlgItem(int id) const;
    void SetDefID(UINT id) const;

    UINT TemplateId() const noexcept { return m_templateId; }
    bool IsModal() const noexcept { return m_modal != nullptr; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A template dialog takes its keyboard input here (dialog navigation, Enter, Escape), so
    // that it does not reach the windows around it.
    BOOL PreTranslateMessage(MSG* message) override;

private:
    INT_PTR DoModalFromTemplate();
    HWND MakeFromTemplate(UINT templateId, HWND parent);

    std::wstring m_caption;
    SIZE m_clientSize{};
    Wnd* m_owner;
    UINT m_templateId = 0;
    Detail::ModalLoop* m_modal = nullptr; // while a template dialog runs modally
    INT_PTR m_result = IDCANCEL;
    bool m_ended = false;
};
} // namespace AppFrame
