#pragma once
// The framework's own window classes, for records that name none; registered on first use.
#include <windows.h>

namespace AppFrame::Detail
{
enum class FrameClassKind
{
    Frame,
    MDIFrame,
    MDIChild,
    Dialog
};

const wchar_t* FrameworkClass(FrameClassKind kind, HINSTANCE instance) noexcept;
} // namespace AppFrame::Detail
