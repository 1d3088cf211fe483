// A layout's docking pane in the kit's pane manager, and the module's window in it.
#include "descriptors/DockingPaneDescriptor.h"

#include "panes/DockingPaneFrameWindow.h"

#include "appframe/ModuleState.h"
#include "toolkit/DockingPaneManager.h"
#include "toolkit/PaintManager.h"

#include <utility>

using Harbor_Base::HB_DockingPaneFrameWindow;

int HB_DockingPane_Descriptor::Create(CXTPDockingPaneManager& manager)
{
    const RECT rect{0, 0, Dimensions.cx, Dimensions.cy};
    pane = manager.CreatePane(id, rect, DockDirection, nullptr);
    if (!pane)
        return 0;
    pane->SetTitle(Title.c_str());
    pane->SetOptions(Options);
    pane->SetIconID(IconId);
    pane->SetHelpID(HelpId);
    return 1;
}

void HB_DockingPane_Descriptor::Place(CXTPDockingPaneManager& manager)
{
    if (!pane)
        return;
    if (NeighbourID != 0)
        if (CXTPDockingPane* neighbour = manager.FindPane(NeighbourID))
        {
            if (DockOnTab)
                manager.AttachPane(pane, neighbour);
            else
                manager.DockPane(pane, DockDirection, neighbour);
        }
    if (AutoHide)
        pane->Hide();
    if (!Visible)
        manager.ClosePane(pane);
}

void HB_DockingPane_Descriptor::Select()
{
    if (pane && Visible && Selected)
        pane->Select();
}

void HB_DockingPane_Descriptor::LookUp(CXTPDockingPaneManager& manager)
{
    pane = manager.FindPane(id);
}

void HB_DockingPane_Descriptor::CloseAndDestroy()
{
    // The module's window is let go as SetWindow(null) does, so that nothing watches it when the
    // pane takes it down, and the view learns that it is gone.
    DetachWindow(true);
    if (CXTPDockingPane* kitPane = std::exchange(pane, nullptr))
    {
        CXTPDockingPaneManager* manager = kitPane->GetDockingPaneManager();
        manager->ClosePane(kitPane);
        manager->DestroyPane(kitPane);
    }
}

int HB_DockingPane_Descriptor::CanClose()
{
    return view && view->CanClose() == HB_OK ? 1 : 0;
}

void HB_DockingPane_Descriptor::DetachWindow(bool tellView) noexcept
{
    if (pane)
        pane->Detach();
    if (HB_DockingPaneFrameWindow* window = std::exchange(frameWindow, nullptr))
        window->Release();
    if (IHBView* held = std::exchange(view, nullptr))
    {
        if (tellView)
            held->OnWindowDestroyed();
        held->Release();
    }
}

void HB_DockingPane_Descriptor::WindowDestroyed() noexcept
{
    frameWindow = nullptr;
    if (IHBView* held = std::exchange(view, nullptr))
        held->Release();
    if (pane)
    {
        pane->Detach();
        pane->GetDockingPaneManager()->ClosePane(pane);
    }
}

HBSTATUS __cdecl HB_DockingPane_Descriptor::SetWindow(IHBView* newView)
{
    try
    {
        AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
        if (!newView)
        {
            if (!pane && !view)
                return HB_REFUSED;
            DetachWindow(true);
            return HB_OK;
        }
        const HWND parent = pane ? pane->GetParentFrame() : nullptr;
        if (!parent)
        {
            // Nothing may hold a window here; a view held from before still goes.
            DetachWindow(true);
            return HB_REFUSED;
        }
        // Held first: the same view given again must outlive its own detaching.
        newView->AddRef();
        DetachWindow(true);
        HWND window = nullptr;
        const HBSTATUS status = (newView->CreateWindow)(parent, &window);
        if (status != HB_OK)
        {
            newView->Release();
            return status;
        }
        // A module that answers 0 must have made a real child of the pane.
        auto* frame = new HB_DockingPaneFrameWindow(*this);
        if (!window || !::IsWindow(window) || ::GetAncestor(window, GA_PARENT) != parent ||
            !frame->SubclassWindow(window))
        {
            frame->Release();
            newView->Release();
            return HB_FAIL;
        }
        frameWindow = frame;
        frame->SetFont(XTPPaintManager()->GetRegularFont(), TRUE);
        pane->Attach(frame);
        view = newView; // the reference taken above
        return HB_OK;
    }
    catch (...)
    {
        return HB_FAIL;
    }
}
