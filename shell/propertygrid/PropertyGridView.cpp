#include "propertygrid/PropertyGridView.h"

#include "builtins/BuiltIns.h"
#include "bus/Framework.h"
#include "propertygrid/PropertyGrid.h"
#include "propertygrid/PropertyGridItem.h"
#include "stdlib/Exception.h"

#include "appframe/ModuleState.h"

namespace Harbor_Base
{
namespace
{
// A module that asks for a rebuild from inside every rebuild gets this many in a row.
constexpr int kMaxRebuilds = 8;

class UpdateBatch
{
public:
    explicit UpdateBatch(CXTPPropertyGrid& grid) : m_grid(grid) { m_grid.BeginUpdate(); }
    ~UpdateBatch() { m_grid.EndUpdate(); }
    UpdateBatch(const UpdateBatch&) = delete;
    UpdateBatch& operator=(const UpdateBatch&) = delete;

private:
    CXTPPropertyGrid& m_grid;
};
} // namespace

XTPPropertyGridPaintTheme MapDockingThemeToGridTheme(uint32_t dockingTheme) noexcept
{
    switch (dockingTheme)
    {
    case 1:
        return xtpGridThemeOffice2007;
    case 2:
    case 5:
    case 7:
        return xtpGridThemeOffice2003;
    case 3:
    case 4:
    case 8:
        return xtpGridThemeNativeWinXP;
    case 6:
    case 9:
        return xtpGridThemeWhidbey;
    case 10:
        return xtpGridThemeVisualStudio2010;
    default:
        return xtpGridThemeDefault;
    }
}

HB_PropertyGrid_View::HB_PropertyGrid_View() : m_thread(GetCurrentThreadId())
{
    PublishService(L"BuiltIn::Internal::UpdatePropGridView", &HB_PropertyGrid_View::Update);
    m_updateProc = 1;
    PublishService(L"BuiltIn::Internal::RefreshPropGridView", &HB_PropertyGrid_View::Refresh);
    m_refreshProc = 2;
}

HB_PropertyGrid_View::~HB_PropertyGrid_View()
{
    // No procedure may run while the rows and the window go.
    Unregister();
    DestroyWindow();
    ResetContent();
}

std::unique_ptr<HB_PropertyGrid_View> HB_PropertyGrid_View::Make(HWND parent, UINT id, uint32_t dockingTheme)
{
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    std::unique_ptr<HB_PropertyGrid_View> view;
    try
    {
        view = std::make_unique<HB_PropertyGrid_View>();
    }
    catch (...)
    {
        return nullptr;
    }
    if (!view->Create(RECT{}, parent, id))
        return nullptr;
    view->ShowToolBar(TRUE);
    view->Setup(dockingTheme);
    return view;
}

void HB_PropertyGrid_View::Setup(uint32_t dockingTheme)
{
    SetTheme(MapDockingThemeToGridTheme(dockingTheme));
    Update();
}

HBSTATUS HB_PropertyGrid_View::Update()
{
    // The rows are the GUI thread's: a call from a module's thread is carried over to it (and
    // refused once the shell is closing).
    if (!OnOwnThread())
    {
        const HB_HANDLER_INFO address{m_updateProc, HandlerId()};
        return Framework().SendHandlerCall(&address, nullptr);
    }
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    // A rebuild asked for while one runs (a property that sets a list from GetValueText) comes
    // after it; the rows being made are not pulled from under it.
    if (m_updating)
    {
        m_again = true;
        return HB_OK;
    }
    m_updating = true;
    HBSTATUS status = HB_OK;
    int rebuilds = 0;
    do
    {
        m_again = false;
        status = Rebuild();
    } while (m_again && ++rebuilds < kMaxRebuilds);
    m_updating = false;
    return status;
}

HBSTATUS HB_PropertyGrid_View::Refresh()
{
    if (!OnOwnThread())
    {
        const HB_HANDLER_INFO address{m_refreshProc, HandlerId()};
        return Framework().SendHandlerCall(&address, nullptr);
    }
    CXTPPropertyGrid::Refresh();
    return HB_OK;
}

HBSTATUS HB_PropertyGrid_View::Rebuild()
{
    HB_BuiltIns* builtIns = BuiltIns();
    // The view's own reference: a ClearObject meanwhile cannot free the list under the rebuild.
    ObjectPtr<IHBPropertyEnum> list = builtIns ? builtIns->PropertyGrid().CurrentList() : ObjectPtr<IHBPropertyEnum>();
    UpdateBatch batch(*this);
    ResetContent();
    if (!list)
        return HB_OK;
    try
    {
        AddProperties(*list.Get(), nullptr);
        return HB_OK;
    }
    catch (const Harbor::StdLib::Exception& e)
    {
        return static_cast<HBSTATUS>(e.Code());
    }
    catch (...)
    {
        return HB_FAIL;
    }
}

HBSTATUS HB_PropertyGrid_View::AddProperties(IHBPropertyEnum& list, CXTPPropertyGridItem* parent)
{
    HBSTATUS status = list.Reset();
    if (status != HB_OK)
        return status;
    for (;;)
    {
        ObjectPtr<IHBProperty> property;
        status = list.Next(property.Receive());
        if (status != HB_OK)
            return status;
        if (!property)
            continue;
        HBPropertyInfo* info = nullptr;
        CXTPPropertyGridItem* row = nullptr;
        if (property->GetInfo(&info) == HB_OK && info)
        {
            // Owned here until it has its place: a row that fails goes with its reference.
            auto made = std::make_unique<HB_PropertyGridItem>(property.Get(), *info, *this);
            const HBSTATUS attached = made->Attach();
            if (attached != HB_OK)
                throw Harbor::StdLib::Exception(static_cast<std::int32_t>(attached));
            if (parent)
                row = parent->AddChildItem(made.release());
            else if (made->IsCategory())
                row = AddCategory(nullptr, made.release());
            else
                throw Harbor::StdLib::Exception(HB_INVALID); // the top level holds categories only
        }
        // The children of a property without a row go to the top level.
        ObjectPtr<IHBPropertyEnum> children;
        if (property->GetChildren(children.Receive()) == HB_OK && children)
            AddProperties(*children.Get(), row);
        if (row)
            row->Expand();
    }
}
} // namespace Harbor_Base
