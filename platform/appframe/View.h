#pragma once
// A view: the object in front of a window that shows a document inside a frame (usually a
// module's raw window, subclassed), with the printing phases that the print loop and the print
// preview call.
#include "appframe/PrintInfo.h"
#include "appframe/Wnd.h"

namespace AppFrame
{
class FrameWnd;
class PreviewViewClass; // the kit's decoration of the preview window (see WxBridge.h)

class View : public Wnd
{
public:
    View() noexcept;
    ~View() override;

    // The frame that holds this view's window (the nearest framework frame among its parents).
    FrameWnd* GetParentFrame() const;

    // Draws the view; printing's default page drawing. The base draws nothing.
    virtual void OnDraw(DC* dc);

    // Printing phases, in the order the print loop calls them.
    // Answers whether to print; the base runs DoPreparePrinting.
    virtual BOOL OnPreparePrinting(PrintInfo* info);
    // The print dialog (not for direct printing or a preview): FALSE when cancelled. Takes the
    // application's printer and the chosen page range.
    BOOL DoPreparePrinting(PrintInfo* info);
    virtual void OnBeginPrinting(DC* dc, PrintInfo* info);
    // Before each page; the base ends the job after page 1 while the last page is not known.
    virtual void OnPrepareDC(DC* dc, PrintInfo* info);
    // Each page; the base calls OnDraw.
    virtual void OnPrint(DC* dc, PrintInfo* info);
    virtual void OnEndPrinting(DC* dc, PrintInfo* info);

    // The print command: prepares, then prints the pages on the application's printer.
    void OnFilePrint();
    // Same with the job's information given (a direct job, an output file).
    BOOL DoPrint(PrintInfo& info);

    // Shows the print preview of printView (null: this view) in a preview window decorated by
    // the preview class (null: the framework's own bar) with the bar resource toolBarId. The
    // preview takes the state over; FALSE when it could not start (no printer): the state stays
    // the caller's.
    BOOL DoPrintPreview(UINT toolBarId, View* printView, PreviewViewClass* previewClass, PrintPreviewState* state);
};
} // namespace AppFrame
