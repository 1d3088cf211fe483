#pragma once
// Whether a text may name an element or attribute, so that no written file becomes unreadable.
namespace Harbor::StdLib::Xml
{
bool IsXmlName(const wchar_t* name) noexcept;
}
