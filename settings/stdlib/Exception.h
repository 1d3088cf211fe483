#pragma once
// The one exception type of the settings library and the shell: a status code and nothing else.
#include <cstdint>

namespace Harbor::StdLib
{
class Exception
{
public:
    explicit Exception(std::int32_t code) noexcept : m_code(code) {}
    std::int32_t Code() const noexcept { return m_code; }

private:
    std::int32_t m_code;
};
} // namespace Harbor::StdLib
