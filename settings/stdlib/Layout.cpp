/*
 * Widens 8-bit default text through the system code page; null or empty text gives an empty
 * string.
 */
#include "stdlib/Layout.h"

namespace Harbor::StdLib
{
std::wstring FromSystemCodePage(const char* text)
{
    if (!text || !*text)
        return std::wstring();
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0)
        throw Exception(HB_BADTEXT);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    // The length counted the terminator: "abc" gives 4, trimmed to 3.
    wide.resize(static_cast<std::size_t>(length) - 1);
    return wide;
}
} // namespace Harbor::StdLib
