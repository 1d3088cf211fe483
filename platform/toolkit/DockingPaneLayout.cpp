/*
 * Turns a docking-pane layout into text records and back, either as one block of name=value lines
 * or as values in a section of the application's profile. Both routes share the same record
 * writers and parsers, so a pane or group record looks the same in either place. Reading starts
 * from an empty object, parses the counted records and then checks the layout as a whole with
 * IsValid. A failure at any of these stages leaves the object empty, so a caller never sees half a
 * layout.
 */
#include "toolkit/DockingPaneLayout.h"

#include "appframe/WinApp.h"

#include <cwchar>
#include <set>
#include <sstream>

namespace
{
// Both readers demand exactly this number, so changing it makes them refuse every layout stored
// before.
constexpr int kFormat = 1;

// Titles may hold anything; a value holds one line.
std::wstring Escape(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text)
    {
        // The backslash is doubled so that a title really containing a backslash followed by n is
        // not read back as a line break.
        if (c == L'\\')
            out += L"\\\\";
        else if (c == L'\n')
            out += L"\\n";
        else if (c == L'\r')
            out += L"\\r";
        else
            out += c;
    }
    return out;
}

std::wstring Unescape(const std::wstring& text)
{
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // A lone backslash at the end of the text is kept as it is. After any other backslash, n
        // and r become line breaks and any other character stands for itself, which also covers
        // the doubled backslash.
        if (text[i] != L'\\' || i + 1 == text.size())
        {
            out += text[i];
            continue;
        }
        const wchar_t next = text[++i];
        out += next == L'n' ? L'\n' : next == L'r' ? L'\r' : next;
    }
    return out;
}

// Reads an unsigned decimal field up to the next comma; false when there is none.
bool ReadNumber(const std::wstring& text, size_t& at, unsigned long& value)
{
    if (at >= text.size())
        return false;
    const size_t comma = text.find(L',', at);
    const std::wstring field = text.substr(at, comma == std::wstring::npos ? std::wstring::npos : comma - at);
    // Checked by hand because wcstoul would also take leading blanks and signs, and would stop
    // quietly at the first bad character.
    if (field.empty() || field.find_first_not_of(L"0123456789") != std::wstring::npos)
        return false;
    value = std::wcstoul(field.c_str(), nullptr, 10);
    // Moves past the comma, or to the end after the last field, where the next call fails. In
    // "7,0" the first call gives 7 and leaves at on 2, the second gives 0 and leaves it on 3.
    at = comma == std::wstring::npos ? text.size() : comma + 1;
    return true;
}

bool ReadSigned(const std::wstring& text, size_t& at, long& value)
{
    // Steps over one minus sign and leaves the digits to ReadNumber, so "-1" gives -1 while a bare
    // "-" is refused.
    bool negative = at < text.size() && text[at] == L'-';
    if (negative)
        ++at;
    unsigned long magnitude = 0;
    if (!ReadNumber(text, at, magnitude))
        return false;
    value = negative ? -static_cast<long>(magnitude) : static_cast<long>(magnitude);
    return true;
}

// "id,closed,options,icon,help,title"
std::wstring PaneText(const CXTPDockingPaneLayout::Pane& pane)
{
    std::wostringstream out;
    out << pane.id << L',' << (pane.closed ? 1 : 0) << L',' << pane.options << L',' << pane.iconId << L','
        << pane.helpId << L',' << Escape(pane.title);
    return out.str();
}

bool ParsePane(const std::wstring& text, CXTPDockingPaneLayout::Pane& pane)
{
    size_t at = 0;
    unsigned long id = 0, closed = 0, options = 0, icon = 0, help = 0;
    // The pane is filled in only after all five numbers have been read, so a bad record leaves it
    // unchanged. "7,0,0,12,0,Find, Replace" gives id 7, icon 12 and the title "Find, Replace".
    if (!ReadNumber(text, at, id) || !ReadNumber(text, at, closed) || !ReadNumber(text, at, options) ||
        !ReadNumber(text, at, icon) || !ReadNumber(text, at, help) || closed > 1)
        return false;
    pane.id = static_cast<UINT>(id);
    pane.closed = closed != 0;
    pane.options = static_cast<DWORD>(options);
    pane.iconId = static_cast<UINT>(icon);
    pane.helpId = static_cast<UINT>(help);
    pane.title = at <= text.size() ? Unescape(text.substr(at)) : std::wstring();
    return true;
}

// "hidden,direction,selected,pane pane ...,name"
std::wstring GroupText(const CXTPDockingPaneLayout::Group& group)
{
    std::wostringstream out;
    out << (group.hidden ? 1 : 0) << L',' << group.direction << L',' << group.selected << L',';
    for (size_t i = 0; i < group.panes.size(); ++i)
        out << (i ? L" " : L"") << group.panes[i];
    out << L',' << group.name;
    return out.str();
}

bool ParseGroup(const std::wstring& text, CXTPDockingPaneLayout::Group& group)
{
    size_t at = 0;
    unsigned long hidden = 0, direction = 0;
    long selected = -1;
    if (!ReadNumber(text, at, hidden) || !ReadNumber(text, at, direction) || !ReadSigned(text, at, selected) ||
        hidden > 1)
        return false;
    // The blank-separated pane list runs to the next comma and the rest is the name. An empty list
    // passes here and is refused later by IsValid.
    const size_t comma = text.find(L',', at);
    if (comma == std::wstring::npos)
        return false;
    std::wistringstream panes(text.substr(at, comma - at));
    group.panes.clear();
    long index = 0;
    while (panes >> index)
        group.panes.push_back(static_cast<int>(index));
    // Extraction that stops before the end of the list has met something that is not a number, for
    // example the x in "2 x".
    if (!panes.eof())
        return false;
    group.hidden = hidden != 0;
    group.direction = static_cast<int>(direction);
    group.selected = static_cast<int>(selected);
    group.name = text.substr(comma + 1);
    return true;
}

std::wstring Indexed(const wchar_t* name, size_t index)
{
    return name + std::to_wstring(index);
}
} // namespace

void CXTPDockingPaneLayout::Clear()
{
    m_panes.clear();
    m_groups.clear();
    m_placement.clear();
}

// Checks that names are usable and unique, that sides are 0 to 3 and that each pane belongs to
// exactly one group. A layout with no panes and no groups passes.
BOOL CXTPDockingPaneLayout::IsValid() const
{
    std::vector<int> seen(m_panes.size(), 0);
    std::set<std::wstring> names;
    for (const Group& group : m_groups)
    {
        if (group.name.empty() || group.name.find_first_of(L",;|=") != std::wstring::npos ||
            !names.insert(group.name).second || group.direction < 0 || group.direction > 3 || group.panes.empty())
            return FALSE;
        // The selection is compared with the pane indexes themselves, not with tab positions. For
        // a group with panes 2 and 5, selected may be 2, 5 or -1, but not 1.
        bool selectedIsMember = group.selected == -1;
        for (int index : group.panes)
        {
            // The range test has to come before seen is indexed. The count is raised after it is
            // read, so the first mention passes and a second one, in the same group or another,
            // fails.
            if (index < 0 || index >= static_cast<int>(m_panes.size()) || seen[static_cast<size_t>(index)]++)
                return FALSE;
            selectedIsMember = selectedIsMember || index == group.selected;
        }
        if (!selectedIsMember)
            return FALSE;
    }
    // Duplicates are already ruled out, so this finds the panes that no group mentions.
    for (int count : seen)
        if (count != 1)
            return FALSE;
    return TRUE;
}

std::wstring CXTPDockingPaneLayout::ToText() const
{
    std::wostringstream out;
    out << L"Format=" << kFormat << L'\n' << L"PaneCount=" << m_panes.size() << L'\n';
    for (size_t i = 0; i < m_panes.size(); ++i)
        out << Indexed(L"Pane", i) << L'=' << PaneText(m_panes[i]) << L'\n';
    out << L"GroupCount=" << m_groups.size() << L'\n';
    for (size_t i = 0; i < m_groups.size(); ++i)
        out << Indexed(L"Group", i) << L'=' << GroupText(m_groups[i]) << L'\n';
    out << L"Placement=" << m_placement << L'\n';
    return out.str();
}

BOOL CXTPDockingPaneLayout::FromText(const std::wstring& text)
{
    Clear();
    std::wistringstream in(text);
    std::wstring line;
    std::vector<std::pair<std::wstring, std::wstring>> values;
    while (std::getline(in, line))
    {
        // Splits at the first equals sign only, so a title may contain more of them. Lines without
        // one are skipped.
        const size_t equals = line.find(L'=');
        if (equals == std::wstring::npos)
            continue;
        values.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    // Records are found by name, so their order in the text doesn't matter; if a name occurs
    // twice, the first one counts.
    auto value = [&values](const std::wstring& name, std::wstring& out) {
        for (const auto& [key, text] : values)
            if (key == name)
            {
                out = text;
                return true;
            }
        return false;
    };
    std::wstring format, paneCount, groupCount;
    if (!value(L"Format", format) || format != std::to_wstring(kFormat) || !value(L"PaneCount", paneCount) ||
        !value(L"GroupCount", groupCount))
        return FALSE;
    const unsigned long panes = std::wcstoul(paneCount.c_str(), nullptr, 10);
    const unsigned long groups = std::wcstoul(groupCount.c_str(), nullptr, 10);
    for (unsigned long i = 0; i < panes; ++i)
    {
        std::wstring record;
        Pane pane;
        // A count larger than the number of records fails here at the first index without one.
        if (!value(Indexed(L"Pane", i), record) || !ParsePane(record, pane))
            return Clear(), FALSE;
        m_panes.push_back(pane);
    }
    for (unsigned long i = 0; i < groups; ++i)
    {
        std::wstring record;
        Group group;
        if (!value(Indexed(L"Group", i), record) || !ParseGroup(record, group))
            return Clear(), FALSE;
        m_groups.push_back(group);
    }
    // The placement is optional: without that line the text stays empty and the layout can still
    // load.
    value(L"Placement", m_placement);
    if (!IsValid())
        return Clear(), FALSE;
    return TRUE;
}

BOOL CXTPDockingPaneLayout::Save(const wchar_t* section) const
{
    AppFrame::WinApp* app = AppFrame::GetApp();
    if (!app || !section || !*section)
        return FALSE;
    // What an earlier layout left must not mix with this one.
    app->WriteProfileString(section, nullptr, nullptr);
    BOOL ok = app->WriteProfileInt(section, L"Format", kFormat);
    // The write stands to the left of && so that it is still attempted after an earlier one has
    // failed; the result is TRUE only if all of them succeeded.
    ok = app->WriteProfileInt(section, L"PaneCount", static_cast<int>(m_panes.size())) && ok;
    for (size_t i = 0; i < m_panes.size(); ++i)
        ok = app->WriteProfileString(section, Indexed(L"Pane", i).c_str(), PaneText(m_panes[i]).c_str()) && ok;
    ok = app->WriteProfileInt(section, L"GroupCount", static_cast<int>(m_groups.size())) && ok;
    for (size_t i = 0; i < m_groups.size(); ++i)
        ok = app->WriteProfileString(section, Indexed(L"Group", i).c_str(), GroupText(m_groups[i]).c_str()) && ok;
    ok = app->WriteProfileString(section, L"Placement", m_placement.c_str()) && ok;
    return ok;
}

BOOL CXTPDockingPaneLayout::Load(const wchar_t* section)
{
    Clear();
    AppFrame::WinApp* app = AppFrame::GetApp();
    // The default of 0 differs from kFormat, so a section that was never written is refused here.
    if (!app || !section || !*section || app->GetProfileInt(section, L"Format", 0) != kFormat)
        return FALSE;
    // The default of -1 tells a missing count from a stored count of zero, which is allowed.
    const int panes = app->GetProfileInt(section, L"PaneCount", -1);
    const int groups = app->GetProfileInt(section, L"GroupCount", -1);
    if (panes < 0 || groups < 0)
        return FALSE;
    // A value that is missing reads as this, which no record parses.
    const wchar_t* missing = L"-";
    for (int i = 0; i < panes; ++i)
    {
        Pane pane;
        if (!ParsePane(app->GetProfileString(section, Indexed(L"Pane", static_cast<size_t>(i)).c_str(), missing), pane))
            return Clear(), FALSE;
        m_panes.push_back(pane);
    }
    for (int i = 0; i < groups; ++i)
    {
        Group group;
        if (!ParseGroup(app->GetProfileString(section, Indexed(L"Group", static_cast<size_t>(i)).c_str(), missing),
                        group))
            return Clear(), FALSE;
        m_groups.push_back(group);
    }
    m_placement = app->GetProfileString(section, L"Placement", L"");
    // Records that parse one by one can still contradict each other, such as two groups claiming
    // the same pane, so the layout is checked once it is complete.
    if (!IsValid())
        return Clear(), FALSE;
    return TRUE;
}
