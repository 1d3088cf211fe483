/*
 * Maps class names to records that can create bars and controls, and uses those names to write
 * objects to a property exchange and make them again. Two maps, one for bars and one for controls,
 * start with the kit's classes and take more through the register functions. Storing writes the
 * name under Class beside the object's own properties; loading reads it, looks up the record and
 * calls its create function. The control loader then loads the properties too, while a bar is
 * handed back without them.
 */
#include "toolkit/RuntimeClass.h"

#include "toolkit/ControlKinds.h"
#include "toolkit/PopupBar.h"
#include "toolkit/PropExchange.h"
#include "toolkit/RibbonBar.h"

#include <map>
#include <string>

namespace
{
// Declared without a body, so just the two specialisations below can be used; a lookup for another
// record type does not build.
template <class Record>
std::map<std::wstring, const Record*>& Registry();

template <>
std::map<std::wstring, const CXTPBarClass*>& Registry<CXTPBarClass>()
{
    // A local static is filled on the first call, so a class registered during another file's
    // static initialisation still meets a complete map.
    static std::map<std::wstring, const CXTPBarClass*> classes = {
        {CXTPCommandBar::GetThisClass()->className, CXTPCommandBar::GetThisClass()},
        {CXTPToolBar::GetThisClass()->className, CXTPToolBar::GetThisClass()},
        {CXTPMenuBar::GetThisClass()->className, CXTPMenuBar::GetThisClass()},
        {CXTPPopupBar::GetThisClass()->className, CXTPPopupBar::GetThisClass()},
        {CXTPPopupToolBar::GetThisClass()->className, CXTPPopupToolBar::GetThisClass()},
        {CXTPRibbonBar::GetThisClass()->className, CXTPRibbonBar::GetThisClass()},
    };
    return classes;
}

template <>
std::map<std::wstring, const CXTPControlClass*>& Registry<CXTPControlClass>()
{
    static std::map<std::wstring, const CXTPControlClass*> classes = [] {
        std::map<std::wstring, const CXTPControlClass*> known;
        for (const CXTPControlClass* cls :
             {CXTPControl::GetThisClass(), CXTPControlPopup::GetThisClass(), CXTPControlButton::GetThisClass(),
              CXTPControlCheckBox::GetThisClass(), CXTPControlRadioButton::GetThisClass(),
              CXTPControlLabel::GetThisClass(), CXTPControlComboBox::GetThisClass(), CXTPControlEdit::GetThisClass(),
              CXTPControlToolbars::GetThisClass(), CXTPControlWindowList::GetThisClass()})
            known[cls->className] = cls;
        return known;
    }();
    return classes;
}

template <class Record>
const Record* Find(const wchar_t* name) noexcept
{
    if (!name)
        return nullptr;
    // Building the map or the std::wstring key can throw, and this function is noexcept, so a
    // failure is answered as "not found" instead of ending the program.
    try
    {
        auto& classes = Registry<Record>();
        auto found = classes.find(name);
        return found == classes.end() ? nullptr : found->second;
    }
    catch (...)
    {
        return nullptr;
    }
}
} // namespace

void XTPRegisterBarClass(const CXTPBarClass* cls)
{
    // The map keeps the pointer, not a copy, so the record must outlive later lookups. A record
    // without a name or create function is ignored, because the loaders call create without
    // checking it.
    if (cls && cls->className && cls->create)
        Registry<CXTPBarClass>()[cls->className] = cls;
}

const CXTPBarClass* XTPFindBarClass(const wchar_t* name) noexcept
{
    return Find<CXTPBarClass>(name);
}

void XTPRegisterControlClass(const CXTPControlClass* cls)
{
    if (cls && cls->className && cls->create)
        Registry<CXTPControlClass>()[cls->className] = cls;
}

const CXTPControlClass* XTPFindControlClass(const wchar_t* name) noexcept
{
    return Find<CXTPControlClass>(name);
}

void XTPStoreBar(CXTPPropExchange* section, CXTPCommandBar& bar)
{
    std::wstring name = bar.GetRuntimeClass()->className;
    PX_String(section, L"Class", name);
    bar.DoPropExchange(section);
}

CXTPCommandBar* XTPMakeStoredBar(CXTPPropExchange* section)
{
    std::wstring name;
    PX_String(section, L"Class", name);
    const CXTPBarClass* cls = XTPFindBarClass(name.c_str());
    return cls ? cls->create() : nullptr;
}

void XTPStoreControls(CXTPPropExchange* px, const std::vector<CXTPControl*>& controls)
{
    int count = static_cast<int>(controls.size());
    PX_Int(px, L"Count", count);
    for (int i = 0; i < count; ++i)
    {
        CXTPControl* control = controls[static_cast<size_t>(i)];
        CXTPPropExchange* section = px->GetSection((L"Control" + std::to_wstring(i)).c_str());
        std::wstring name = control->GetRuntimeClass()->className;
        PX_String(section, L"Class", name);
        control->DoPropExchange(section);
    }
}

void XTPLoadControls(CXTPPropExchange* px, const std::function<bool(CXTPControl*)>& place)
{
    if (!px)
        return;
    int count = 0;
    PX_Int(px, L"Count", count);
    for (int i = 0; i < count; ++i)
    {
        // Sections are numbered by stored position, so an unknown class at Control1 is skipped and
        // Control2 still loads.
        CXTPPropExchange* section = px->GetSection((L"Control" + std::to_wstring(i)).c_str());
        if (!section)
            break; // the stored list ends early: the rest is lost, not invented
        std::wstring name;
        PX_String(section, L"Class", name);
        const CXTPControlClass* cls = XTPFindControlClass(name.c_str());
        CXTPControl* control = cls ? cls->create() : nullptr;
        // After a refusal the control is not touched again, since place has already taken its
        // reference.
        if (control && place(control))
            control->DoPropExchange(section);
    }
}
