#include "toolkit/RuntimeClass.h"

#include "toolkit/ControlKinds.h"
#include "toolkit/PopupBar.h"
#include "toolkit/RibbonBar.h"

#include <map>
#include <string>

namespace
{
template <class Record>
std::map<std::wstring, const Record*>& Registry();

template <>
std::map<std::wstring, const CXTPBarClass*>& Registry<CXTPBarClass>()
{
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
