#pragma once
// Classes of bars and controls by name: a stored bar state names the class of every bar and
// control, and loading it makes the objects again from the names (also classes of the program's
// own, registered with the kit).
#include <windows.h>

#include <functional>
#include <vector>

class CXTPCommandBar;
class CXTPControl;
class CXTPPropExchange;

template <class Base>
struct CXTPRuntimeClass
{
    const wchar_t* className;
    Base* (*create)();
};

using CXTPBarClass = CXTPRuntimeClass<CXTPCommandBar>;
using CXTPControlClass = CXTPRuntimeClass<CXTPControl>;

// The kit's own classes are known without registration; a program registers its own classes
// before a bar state that holds them is loaded. Registering a name again replaces the class.
void XTPRegisterBarClass(const CXTPBarClass* cls);
const CXTPBarClass* XTPFindBarClass(const wchar_t* name) noexcept;
void XTPRegisterControlClass(const CXTPControlClass* cls);
const CXTPControlClass* XTPFindControlClass(const wchar_t* name) noexcept;

// Stored bar states name each object's class. Storing writes the name and the object's
// properties; making gives a new object of the named class (properties not loaded yet), or null
// for a class this program does not know.
void XTPStoreBar(CXTPPropExchange* section, CXTPCommandBar& bar);
CXTPCommandBar* XTPMakeStoredBar(CXTPPropExchange* section);
// Controls in order as the sections Control0, Control1, ... with their Count.
void XTPStoreControls(CXTPPropExchange* px, const std::vector<CXTPControl*>& controls);
// Each stored control made and given to `place` (which takes its reference and answers whether
// it stands somewhere now), then loaded there, so that its drop-down finds the command bars.
// Controls of unknown classes are left out; a list that ends early ends there.
void XTPLoadControls(CXTPPropExchange* px, const std::function<bool(CXTPControl*)>& place);

// In a class body: the class's record and the virtual that answers it.
#define XTP_WIDEN_(text) L##text
#define XTP_WIDEN(text) XTP_WIDEN_(text)

#define XTP_DECLARE_CONTROL_CLASS(cls)                                                                  \
public:                                                                                                \
    static const CXTPControlClass* GetThisClass() noexcept;                                            \
    const CXTPControlClass* GetRuntimeClass() const noexcept override { return GetThisClass(); }

#define XTP_IMPLEMENT_CONTROL_CLASS(cls)                                                                \
    const CXTPControlClass* cls::GetThisClass() noexcept                                               \
    {                                                                                                  \
        static const CXTPControlClass record{XTP_WIDEN(#cls), []() -> CXTPControl* { return new cls; }};        \
        return &record;                                                                                \
    }

#define XTP_DECLARE_BAR_CLASS(cls)                                                                      \
public:                                                                                                \
    static const CXTPBarClass* GetThisClass() noexcept;                                                \
    const CXTPBarClass* GetRuntimeClass() const noexcept override { return GetThisClass(); }

#define XTP_IMPLEMENT_BAR_CLASS(cls)                                                                    \
    const CXTPBarClass* cls::GetThisClass() noexcept                                                   \
    {                                                                                                  \
        static const CXTPBarClass record{XTP_WIDEN(#cls), []() -> CXTPCommandBar* { return new cls; }};         \
        return &record;                                                                                \
    }
