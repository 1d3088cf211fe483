#pragma once
// A modal dialog: DoModal disables the owner, runs a modal loop until EndDialog, and answers the
// code EndDialog was given (IDOK, IDCANCEL, ...).
#include "appframe/Wnd.h"

#include <string>

namespace AppFrame
{
class Dialog : public Wnd
{
public:
    // The dialog's caption and client size (pixels); the owner null: the main window.
    Dialog(const wchar_t* caption, SIZE clientSize, Wnd* owner = nullptr);
    ~Dialog() override;

    // -1 when the dialog could not be made.
    virtual INT_PTR DoModal();
    // Ends the modal loop with the code.
    void EndDialog(INT_PTR result);

    // After the window is made, before it shows: make the controls here. TRUE lets the system set
    // the focus.
    virtual BOOL OnInitDialog();
    // IDOK and IDCANCEL commands (buttons, Enter, Escape); the bases end the dialog with them.
    virtual void OnOK();
    virtual void OnCancel();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::wstring m_caption;
    SIZE m_clientSize;
    Wnd* m_owner;
};
} // namespace AppFrame
