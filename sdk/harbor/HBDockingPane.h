#pragma once
/* A docking pane as a module sees it: lent without a count with "BuiltIn::DockingPaneCreate".
 * Usable from C and C++. */
#include "HBStatus.h"
#include "HBView.h"

#ifdef __cplusplus

struct IHBDockingPane
{
    /* Shows the view's window in the pane (the pane holds a reference), or takes it out (null). */
    virtual HBSTATUS __cdecl SetWindow(IHBView* view) = 0;
};

#else /* C view of the same table */

typedef struct IHBDockingPane IHBDockingPane;
typedef struct IHBDockingPaneVtbl
{
    HBSTATUS (__cdecl *SetWindow)(IHBDockingPane* self, IHBView* view);
} IHBDockingPaneVtbl;
struct IHBDockingPane { const IHBDockingPaneVtbl* vtbl; };

#endif
