/*
 * Turns a field's name and kind into stream calls that find, create, read or write the attribute
 * or element holding a value. A name may list alternatives separated by commas: reading tries them
 * in order, writing uses the first. The Find routines answer absence with an empty reference,
 * which OpenFieldChild and ReadFieldText turn into HB_NOTFOUND.
 */
#include "stdlib/MetaClass.h"

namespace Harbor::StdLib
{
// Empty pieces are dropped and blanks are kept: "a,,b" gives "a" and "b", and an empty name gives
// no parts.
std::vector<std::wstring> SplitNames(const std::wstring& names)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    while (start <= names.size())
    {
        std::size_t end = names.find(L',', start);
        if (end == std::wstring::npos)
            end = names.size();
        if (end > start)
            parts.emplace_back(names, start, end - start);
        start = end + 1;
    }
    return parts;
}

// Splits m_name, because name has already been moved from; m_name must therefore be declared
// before m_alternatives.
SerializationOptions::SerializationOptions(std::wstring name, Kind kind)
    : m_name(std::move(name)), m_kind(kind), m_alternatives(SplitNames(m_name))
{
}

const std::wstring& SerializationOptions::WriteName() const
{
    // Static, so that the returned reference outlives the call.
    static const std::wstring none;
    return m_alternatives.empty() ? none : m_alternatives.front();
}

namespace
{
// The checks shared by both element routines; for an empty name, the parent itself.
Ref<IHBStream> ParentItself(const SerializationOptions& options, IHBStream* parent)
{
    if (options.GetKind() != Kind::Element)
        throw Exception(HB_WRONGKIND);
    if (!parent)
        throw Exception(HB_INVALID);
    if (!options.Name().empty())
        return Ref<IHBStream>();
    // The Ref adopts a reference and releases it later, so the caller's parent needs one more
    // here.
    parent->AddRef();
    return Ref<IHBStream>(parent);
}
} // namespace

Ref<IHBStream> FindFieldChild(const SerializationOptions& options, IHBStream* parent)
{
    if (Ref<IHBStream> itself = ParentItself(options, parent))
        return itself;
    Ref<IHBStream> child;
    // Any status but HB_OK moves on to the next name.
    for (const std::wstring& name : options.Alternatives())
        if (parent->OpenChild(name.c_str(), child.out()) == HB_OK)
            return child;
    return Ref<IHBStream>();
}

Ref<IHBStream> OpenFieldChild(const SerializationOptions& options, IHBStream* parent)
{
    Ref<IHBStream> child = FindFieldChild(options, parent);
    if (!child)
        throw Exception(HB_NOTFOUND);
    return child;
}

Ref<IHBStream> CreateFieldChild(const SerializationOptions& options, IHBStream* parent)
{
    if (Ref<IHBStream> itself = ParentItself(options, parent))
        return itself;
    Ref<IHBStream> child;
    Check(parent->CreateChild(options.WriteName().c_str(), child.out()));
    return child;
}

Ref<IHBStreamBuffer> ReadFieldText(const SerializationOptions& options, IHBStream* parent)
{
    Ref<IHBStreamBuffer> text = FindFieldText(options, parent);
    if (!text)
        throw Exception(HB_NOTFOUND);
    return text;
}

Ref<IHBStreamBuffer> FindFieldText(const SerializationOptions& options, IHBStream* parent)
{
    if (!parent)
        throw Exception(HB_INVALID);
    Ref<IHBStreamBuffer> text;
    // An empty name has no alternatives, so the text counts as absent; for the element routines it
    // means the parent.
    for (const std::wstring& name : options.Alternatives())
    {
        HBSTATUS status;
        if (options.GetKind() == Kind::Attribute)
            status = parent->GetAttribute(name.c_str(), text.out());
        else if (options.GetKind() == Kind::Element)
            status = parent->GetValue(name.c_str(), text.out());
        else
            throw Exception(HB_WRONGKIND);
        if (status == HB_OK)
            return text;
    }
    return Ref<IHBStreamBuffer>();
}

void WriteFieldText(const SerializationOptions& options, IHBStream* parent, const std::wstring& text)
{
    if (options.GetKind() != Kind::Attribute && options.GetKind() != Kind::Element)
        throw Exception(HB_WRONGKIND);
    if (!parent)
        throw Exception(HB_INVALID);
    // The pointer stays valid because WriteName returns a reference to a stored string, not a
    // temporary.
    const wchar_t* name = options.WriteName().c_str();
    Check(options.GetKind() == Kind::Attribute ? parent->SetAttribute(name, text.c_str())
                                               : parent->AddValue(name, text.c_str()));
}
} // namespace Harbor::StdLib
