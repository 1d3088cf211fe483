/*
 * Gives the name of the window class for a kind of frame and registers the class with the
 * framework's window procedure when the module does not have it yet.
 */
#include "appframe/detail/FrameClasses.h"

#include "appframe/Wnd.h"

namespace AppFrame::Detail
{
const wchar_t* FrameworkClass(FrameClassKind kind, HINSTANCE instance) noexcept
{
    struct Class
    {
        const wchar_t* name;
        int background;
    };
    // Indexed by the numeric value of the kind, so the rows must stay in the order of
    // FrameClassKind.
    static const Class classes[] = {{L"AppFrame:Frame", COLOR_WINDOW},
                                    {L"AppFrame:MDIFrame", COLOR_APPWORKSPACE},
                                    {L"AppFrame:MDIChild", COLOR_WINDOW},
                                    {L"AppFrame:Dialog", COLOR_BTNFACE}};
    const Class& wanted = classes[static_cast<int>(kind)];
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (!GetClassInfoExW(instance, wanted.name, &existing))
    {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = FrameworkWindowProc();
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A class brush may be a system colour index plus one, which keeps index 0 distinct from
        // no brush: COLOR_WINDOW, 5, is stored as 6.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(wanted.background + 1));
        wc.lpszClassName = wanted.name;
        RegisterClassExW(&wc); // another thread may have won the race: the class exists either way
    }
    return wanted.name;
}
} // namespace AppFrame::Detail
