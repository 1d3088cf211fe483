#pragma once
// A wide text handed out by a stream: copied once, valid until the last Release.
#include <harbor/HBStream.h>

#include <string>

#include "stdlib/DynObject.h"

namespace Harbor::StdLib::Xml
{
class StreamBuffer final : public DynObject<IHBStreamBuffer>
{
public:
    explicit StreamBuffer(std::wstring text) : m_text(std::move(text)) {}

    HBSTATUS __cdecl GetBuffer(const wchar_t** text, uint32_t* length) override;

private:
    ~StreamBuffer() override = default;

    std::wstring m_text;
};
} // namespace Harbor::StdLib::Xml
