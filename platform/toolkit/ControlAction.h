#pragma once
// Command actions: one record per command id that every control and menu item of that command
// follows (texts, enabled and checked state).
#include <windows.h>

#include <map>
#include <memory>
#include <string>

class CXTPControlActions;

class CXTPControlAction
{
public:
    explicit CXTPControlAction(int id) : m_id(id) {}

    int GetID() const noexcept { return m_id; }
    const wchar_t* GetCaption() const noexcept { return m_caption.c_str(); }
    void SetCaption(const wchar_t* text) { m_caption = text ? text : L""; }
    const wchar_t* GetTooltip() const noexcept { return m_tooltip.c_str(); }
    void SetTooltip(const wchar_t* text) { m_tooltip = text ? text : L""; }
    const wchar_t* GetDescription() const noexcept { return m_description.c_str(); }
    void SetDescription(const wchar_t* text) { m_description = text ? text : L""; }
    // The hint shown in an empty edit field of the command, or the key-tip label.
    const wchar_t* GetEditHint() const noexcept { return m_editHint.c_str(); }
    void SetEditHint(const wchar_t* text) { m_editHint = text ? text : L""; }
    BOOL GetEnabled() const noexcept { return m_enabled; }
    void SetEnabled(BOOL enabled) noexcept { m_enabled = enabled ? TRUE : FALSE; }
    int GetChecked() const noexcept { return m_checked; }
    void SetChecked(int checked) noexcept { m_checked = checked; }

private:
    int m_id;
    std::wstring m_caption;
    std::wstring m_tooltip;
    std::wstring m_description;
    std::wstring m_editHint;
    BOOL m_enabled = TRUE;
    int m_checked = 0;
};

// The command bars' actions, by command id; owns them.
class CXTPControlActions
{
public:
    // The action of the id, made when there is none yet.
    CXTPControlAction* Add(int id);
    CXTPControlAction* FindAction(int id) const noexcept;
    void Remove(int id);
    void RemoveAll() noexcept { m_actions.clear(); }
    int GetCount() const noexcept { return static_cast<int>(m_actions.size()); }
    // In ascending id order.
    CXTPControlAction* GetAt(int index) const noexcept;

private:
    std::map<int, std::unique_ptr<CXTPControlAction>> m_actions;
};
