/*
 * Compares and copies a value by choosing, at compile time, the first branch that fits its type:
 * array, pair, structure with a layout, container or plain value. ValuesEqual calls itself for the
 * parts of pairs and containers, so nested values follow the same rules down to the plain ones.
 */
#pragma once
// Comparing and copying member values the way defaults need it: structures with a layout
// member by member over their serialised fields, sequences item by item, others by value.
#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

#include "stdlib/MetaClass_Struct.h"

namespace Harbor::StdLib
{
// std::wstring also has push_back, so it is shut out by name and compared with its own operator.
template <class C>
concept IsSequence = !std::is_same_v<C, std::wstring> && requires(C c, typename C::value_type v) {
    c.begin();
    c.end();
    c.size();
    c.push_back(v);
};

template <class M>
concept IsMap = requires(M m) {
    typename M::key_type;
    typename M::mapped_type;
    m.emplace(std::declval<typename M::key_type>(), std::declval<typename M::mapped_type>());
};

template <class T>
struct IsPair : std::false_type
{
};
template <class A, class B>
struct IsPair<std::pair<A, B>> : std::true_type
{
};

template <class M>
bool ValuesEqual(const M& left, const M& right)
{
    if constexpr (std::is_array_v<M>)
    {
        // The comparison ends at the terminator, so arrays holding the same text with different
        // leftovers behind it are equal.
        if constexpr (std::is_same_v<std::remove_extent_t<M>, wchar_t>)
            return std::wcsncmp(left, right, std::extent_v<M>) == 0;
        else
            return std::equal(std::begin(left), std::end(left), std::begin(right));
    }
    else if constexpr (IsPair<M>::value)
        return ValuesEqual(left.first, right.first) && ValuesEqual(left.second, right.second);
    else if constexpr (HasLayout<M>)
        return MetaClass_Struct<M>::Instance().Equal(left, right);
    else if constexpr (IsSequence<M> || IsMap<M>)
        return left.size() == right.size() &&
               std::equal(left.begin(), left.end(), right.begin(), [](const auto& a, const auto& b) { return ValuesEqual(a, b); });
    else
        return left == right;
}

template <class M>
void AssignValue(M& target, const M& source)
{
    // Arrays cannot be assigned, so their items are copied one by one, in a wchar_t array also
    // those after the terminator.
    if constexpr (std::is_array_v<M>)
        std::copy(std::begin(source), std::end(source), std::begin(target));
    else if constexpr (HasLayout<M>)
        MetaClass_Struct<M>::Instance().Assign(target, source);
    else
        target = source;
}
} // namespace Harbor::StdLib
