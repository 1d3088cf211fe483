/*
 * Looks up strings through the calling thread's current module state, so the same id can give
 * different texts inside a ModuleStateScope; framework messages fall back to built-in English.
 */
#include "appframe/Resources.h"

#include "appframe/Ids.h"
#include "appframe/ModuleState.h"
#include "appframe/Wnd.h"
#include "appframe/WinApp.h"

namespace AppFrame
{
HINSTANCE ResourceHandle() noexcept
{
    return CurrentModuleState().resources;
}

std::wstring LoadResourceString(UINT id)
{
    // With a zero length the system hands out a pointer to the resource's own text.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(ResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0);
    // The resource's text has no terminator, so the returned length must bound the copy.
    return length > 0 && text ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

std::wstring FrameworkString(UINT id)
{
    std::wstring text = LoadResourceString(id);
    if (!text.empty())
        return text;
    switch (id)
    {
    case kIdleMessageId:
        return L"Ready";
    case kCommandFailedId:
        return L"Command failed.";
    default:
        return text;
    }
}

int MessageBoxForId(UINT id, UINT type)
{
    const Wnd* main = ThreadMainWnd();
    const WinApp* app = GetApp();
    const std::wstring caption = app ? app->GetAppName() : std::wstring();
    // On a thread other than the main window's, the box has no owner.
    return MessageBoxW(main ? main->m_hWnd : nullptr, FrameworkString(id).c_str(), caption.c_str(), type);
}
} // namespace AppFrame
