#pragma once
// A docking-pane layout as a value: which panes there are, how they are grouped into tabs, which
// are closed or auto-hidden, and where every group stands. Filled from a manager
// (CXTPDockingPaneManager::GetLayout), applied to one (SetLayout), and kept in a section of the
// application's profile (values "Format", "PaneCount", "Pane<i>", "GroupCount", "Group<i>",
// "Placement"; see the kit's notes for the texts).
#include <windows.h>

#include <string>
#include <vector>

class CXTPDockingPaneLayout
{
public:
    struct Pane
    {
        UINT id = 0;
        bool closed = false;
        DWORD options = 0;
        UINT iconId = 0;
        UINT helpId = 0;
        std::wstring title;
    };
    struct Group
    {
        std::wstring name;       // the group's name in the placement text
        bool hidden = false;     // auto-hidden
        int direction = 0;       // its side (the side it returns to when floating or hidden)
        int selected = -1;       // index into panes of its shown tab, -1 none
        std::vector<int> panes;  // indexes into panes, in tab order
    };

    CXTPDockingPaneLayout() = default;

    // FALSE when the section holds no layout of this format or the layout does not hold together;
    // the object is then empty.
    BOOL Load(const wchar_t* section);
    // Replaces what the section held.
    BOOL Save(const wchar_t* section) const;
    // Whether the object holds a layout that holds together (every pane in exactly one group).
    BOOL IsValid() const;
    void Clear();

    // The same as the profile's values, one "name=value" per line (for copies and tests).
    std::wstring ToText() const;
    BOOL FromText(const std::wstring& text);

    std::vector<Pane> m_panes;
    std::vector<Group> m_groups;
    std::wstring m_placement; // the docking library's own placement text
};
