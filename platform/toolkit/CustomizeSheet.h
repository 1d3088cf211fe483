#pragma once
// The customise sheet: the tool bars to show, hide, make, rename and delete; the commands by
// category to put on a bar; the keyboard shortcuts of the commands; and the bars' options.
// Changes take effect at once. Pages are the sheet's own (tool bars, commands) and those added
// (keyboard, options).
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CXTPCommandBars;
class CXTPControl;
class CXTPControls;
class CXTPCustomizeSheet;

namespace Toolkit::Detail
{
class SheetDialog;
}

// The kit's own texts by string id: the program's string table when it has the id, else the
// kit's English text. 0x23D1 "All Commands", 0x23CA "New Menu".
std::wstring XTPResourceString(UINT id);
constexpr UINT XTP_IDS_ALL_COMMANDS = 0x23D1;
constexpr UINT XTP_IDS_NEW_MENU = 0x23CA;

// Commands by category name, in the order categories were first seen; each command once (by id)
// in a category. The sheet's pages keep copies, so a bar removed meanwhile leaves them intact.
class CXTPCustomizeCategories
{
public:
    CXTPCustomizeCategories() = default;
    ~CXTPCustomizeCategories();
    CXTPCustomizeCategories(const CXTPCustomizeCategories&) = delete;
    CXTPCustomizeCategories& operator=(const CXTPCustomizeCategories&) = delete;

    // Every control of the collection (with its category; "" counts as a category too) and of
    // the drop-downs below it.
    void AddCategories(const CXTPControls* controls);
    // A category holding every command of the others, sorted by caption when asked; at the
    // index (-1: at the end).
    void InsertAllCommandsCategory(const wchar_t* name, int index = -1, BOOL sorted = TRUE);
    // A category holding one empty popup control (a new menu for a bar).
    void InsertNewMenuCategory(const wchar_t* name, int index = -1);

    int GetCount() const noexcept { return static_cast<int>(m_order.size()); }
    const std::wstring& GetName(int index) const { return m_order[static_cast<size_t>(index)]; }
    const std::vector<CXTPControl*>& GetControls(const std::wstring& name) const;

private:
    void Insert(const std::wstring& name, int index);
    void AddOne(const std::wstring& name, const CXTPControl* control);
    void AddControls(const CXTPControls* controls, int depth);

    std::vector<std::wstring> m_order;
    std::map<std::wstring, std::vector<CXTPControl*>> m_controls; // one reference each
};

class CXTPCustomizePage
{
public:
    virtual ~CXTPCustomizePage() = default;
    const wchar_t* GetTitle() const noexcept { return m_title.c_str(); }

protected:
    CXTPCustomizePage(CXTPCustomizeSheet* sheet, const wchar_t* title) : m_sheet(sheet), m_title(title) {}
    CXTPCustomizeSheet* m_sheet;

private:
    friend class Toolkit::Detail::SheetDialog;
    std::wstring m_title;
};

class CXTPCustomizeCommandsPage : public CXTPCustomizePage
{
public:
    explicit CXTPCustomizeCommandsPage(CXTPCustomizeSheet* sheet) : CXTPCustomizePage(sheet, L"Commands") {}
    void AddCategories(const CXTPControls* controls) { m_categories.AddCategories(controls); }
    void InsertAllCommandsCategory(const wchar_t* name, int index = -1, BOOL sorted = TRUE)
    {
        m_categories.InsertAllCommandsCategory(name, index, sorted);
    }
    void InsertNewMenuCategory(const wchar_t* name, int index = -1) { m_categories.InsertNewMenuCategory(name, index); }
    CXTPCustomizeCategories& GetCategories() noexcept { return m_categories; }

private:
    CXTPCustomizeCategories m_categories;
};

class CXTPCustomizeKeyboardPage : public CXTPCustomizePage
{
public:
    explicit CXTPCustomizeKeyboardPage(CXTPCustomizeSheet* sheet) : CXTPCustomizePage(sheet, L"Keyboard") {}
    void AddCategories(const CXTPControls* controls) { m_categories.AddCategories(controls); }
    CXTPCustomizeCategories& GetCategories() noexcept { return m_categories; }

private:
    CXTPCustomizeCategories m_categories;
};

class CXTPCustomizeOptionsPage : public CXTPCustomizePage
{
public:
    explicit CXTPCustomizeOptionsPage(CXTPCustomizeSheet* sheet) : CXTPCustomizePage(sheet, L"Options") {}
};

class CXTPCustomizeSheet
{
public:
    explicit CXTPCustomizeSheet(CXTPCommandBars* commandBars);
    ~CXTPCustomizeSheet();
    CXTPCustomizeSheet(const CXTPCustomizeSheet&) = delete;
    CXTPCustomizeSheet& operator=(const CXTPCustomizeSheet&) = delete;

    CXTPCommandBars* GetCommandBars() const noexcept { return m_commandBars; }
    CXTPCustomizeCommandsPage* GetCommandsPage() noexcept { return &m_commands; }
    // Pages shown after the sheet's own, in the order added; the caller keeps them alive for
    // DoModal.
    void AddPage(CXTPCustomizePage* page);
    int GetPageCount() const noexcept { return static_cast<int>(m_pages.size()) + 2; }

    // Modal over the command bars' site; IDOK when it was closed (changes are made as they are
    // chosen). Nothing (IDCANCEL) without command bars or while customisation is off.
    INT_PTR DoModal();
    // For tests: the sheet's window while it is shown, and closing it.
    static HWND GetShownWindow() noexcept;
    static void CloseShown() noexcept;

private:
    CXTPCommandBars* m_commandBars;
    CXTPCustomizeCommandsPage m_commands{this};
    std::vector<CXTPCustomizePage*> m_pages;
};
