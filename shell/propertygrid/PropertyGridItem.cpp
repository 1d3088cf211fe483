#include "propertygrid/PropertyGridItem.h"

#include "appframe/ModuleState.h"

#include <harbor/HBStatus.h>

#include <vector>

namespace Harbor_Base
{
namespace
{
constexpr uint32_t kFirstCapacity = 256;
// A text longer than this is no value text; a property asking for more gets an empty value.
constexpr uint32_t kMaxCapacity = 1u << 20;
// The first question and the retries with the size the property asked for: one retry is what a
// steady property needs, the others allow for a text that grew in between.
constexpr int kMaxQuestions = 4;

const wchar_t* TextOrEmpty(const wchar_t* text) noexcept
{
    return text ? text : L"";
}
} // namespace

std::wstring ReadValueText(IHBProperty& property)
{
    uint32_t capacity = kFirstCapacity;
    std::vector<wchar_t> buffer;
    for (int question = 0; question < kMaxQuestions; ++question)
    {
        // One character more than the property is told of: the text ends there at the latest.
        buffer.assign(static_cast<size_t>(capacity) + 1, L'\0');
        uint32_t size = capacity;
        const HBSTATUS status = property.GetValueText(buffer.data(), &size);
        if (status == HB_OK)
        {
            buffer[capacity] = L'\0';
            return std::wstring(buffer.data());
        }
        // Asking again only helps when the property wants more room than it had, within reason.
        if (status != HB_BUFFERSMALL || size <= capacity || size > kMaxCapacity)
            break;
        capacity = size;
    }
    return std::wstring();
}

HB_PropertyGridItem::HB_PropertyGridItem(IHBProperty* property, const HBPropertyInfo& info, CXTPPropertyGrid& grid)
    : CXTPPropertyGridItem(TextOrEmpty(info.caption)), m_owner(grid), m_thread(GetCurrentThreadId())
{
    property->AddRef();
    m_property = ObjectPtr<IHBProperty>(property);
    SetDescription(TextOrEmpty(info.description));
    if (info.flags & HB_PROPERTY_CATEGORY)
    {
        SetCategory();
        return;
    }
    SetFlags(info.flags & (HB_PROPERTY_EDIT | HB_PROPERTY_EXPAND_BUTTON | HB_PROPERTY_COMBO_BUTTON));
    SetReadOnly((info.flags & HB_PROPERTY_READONLY) != 0);
    const std::wstring value = ReadValueText(*property);
    CXTPPropertyGridItem::SetValue(value.c_str());
    SetDefaultValue(value.c_str());
}

HB_PropertyGridItem::~HB_PropertyGridItem() = default;

void HB_PropertyGridItem::ReadValue()
{
    if (IsCategory())
        return;
    const std::wstring value = ReadValueText(*m_property.Get());
    CXTPPropertyGridItem::SetValue(value.c_str());
}

HBSTATUS HB_PropertyGridItem::Attach()
{
    m_attaching = true;
    const HBSTATUS status = m_property->Attach(this);
    m_attaching = false;
    return status;
}

// --- sink ------------------------------------------------------------------------------------

HWND __cdecl HB_PropertyGridItem::GetGridWindow()
{
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    CXTPPropertyGrid* grid = Grid();
    return grid ? grid->GetSafeHwnd() : nullptr;
}

HBSTATUS __cdecl HB_PropertyGridItem::GetValueRect(RECT* rect)
{
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    if (!rect)
        return HB_INVALID;
    CXTPPropertyGrid* grid = Grid();
    if (!OnOwnThread() || !grid || !grid->GetSafeHwnd() || !IsWindow(grid->GetSafeHwnd()))
        return HB_REFUSED;
    try
    {
        *rect = GetValueRect();
        return HB_OK;
    }
    catch (...)
    {
        return HB_FAIL;
    }
}

HBSTATUS __cdecl HB_PropertyGridItem::AddConstraint(const wchar_t* text)
{
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    if (!OnOwnThread())
        return HB_REFUSED;
    try
    {
        GetConstraints()->AddConstraint(TextOrEmpty(text));
        return HB_OK;
    }
    catch (...)
    {
        return HB_FAIL;
    }
}

HBSTATUS __cdecl HB_PropertyGridItem::SetValue(const wchar_t* text)
{
    AppFrame::ModuleStateScope shell(AppFrame::AppModuleState());
    if (!OnOwnThread())
        return HB_REFUSED;
    try
    {
        // The property may rebuild the grid from its SetValueText: this row may be gone after.
        ChangeValue(TextOrEmpty(text));
        return HB_OK;
    }
    catch (...)
    {
        return HB_FAIL;
    }
}

// --- row events ------------------------------------------------------------------------------

void HB_PropertyGridItem::OnValueChanged(std::wstring value)
{
    m_property->SetValueText(value.c_str());
    // The property may have rebuilt the grid meanwhile: a row taken out reads nothing more.
    if (!GetGrid())
        return;
    ReadValue();
    if (auto* parent = dynamic_cast<HB_PropertyGridItem*>(GetParentItem()); parent && !parent->IsCategory())
        parent->ReadValue();
}

BOOL HB_PropertyGridItem::OnDrawItemValue(HDC dc, RECT valueRect)
{
    return m_property->DrawValue(dc, &valueRect) == HB_OK ? TRUE : FALSE;
}

RECT HB_PropertyGridItem::GetValueRect()
{
    RECT rect = CXTPPropertyGridItem::GetValueRect();
    if (!IsRectEmpty(&rect))
        m_property->AdjustValueRect(&rect);
    return rect;
}

void HB_PropertyGridItem::OnSelect()
{
    CXTPPropertyGridItem::OnSelect();
    m_property->OnSelect();
}

void HB_PropertyGridItem::OnDeselect()
{
    CXTPPropertyGridItem::OnDeselect();
    m_property->OnDeselect();
}

void HB_PropertyGridItem::OnInplaceButtonDown(UINT buttonId)
{
    CXTPPropertyGridItem::OnInplaceButtonDown(buttonId);
    m_property->OnButton(buttonId);
}
} // namespace Harbor_Base
