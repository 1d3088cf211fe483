#pragma once
// The docking-pane manager's window-select popup with the shell's captions: a pane's entry is its
// descriptor's Description, a document's its child frame's select caption.
#include "toolkit/WindowSelect.h"

namespace Harbor_Base
{
class DockingPaneWindowSelect final : public CXTPDockingPaneWindowSelect
{
public:
    // Made by name ("DockingPaneWindowSelect") or through this factory.
    static CXTPDockingPaneWindowSelect* Create();
    std::wstring GetItemCaption(const Item& item) const override;
};
} // namespace Harbor_Base
