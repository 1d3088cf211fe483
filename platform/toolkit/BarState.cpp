// What the command bars keep in the profile: the options, and the bar state (bars, their places
// and their controls).
#include "toolkit/BarState.h"

#include "toolkit/BarsWindows.h"
#include "toolkit/CommandBars.h"
#include "toolkit/PropExchange.h"

#include "appframe/WinApp.h"

#include <algorithm>
#include <string>

namespace Toolkit::Detail
{
// Reads a bar's place from wherever it stands now. A dock bar is asked first, for the side, the
// row that FindRow gives and the offset in it; a floating bar keeps its window rectangle instead.
// Any other bar gets side None. Fields that a case doesn't set keep the defaults of
// StoredPlacement, so a floating bar is stored with row 0 and offset 0.
StoredPlacement PlacementOf(const CXTPToolBar& bar)
{
    StoredPlacement placement;
    placement.visible = bar.IsVisible();
    if (CXTPDockBar* dock = bar.GetDockBar())
    {
        placement.side = dock->GetPosition();
        placement.row = dock->FindRow(&bar);
        placement.offset = dock->GetOffset(&bar);
    }
    else if (bar.GetPosition() == xtpBarPositionFloating)
    {
        placement.side = xtpBarPositionFloating;
        RECT rect{};
        bar.GetWindowRect(&rect);
        placement.floatRect = rect;
    }
    else
        placement.side = xtpBarPositionNone;
    return placement;
}

// One list of names serves both directions: SaveBarState passes a filled placement to be written,
// LoadBarState a default one to be filled. The names are the stored format, so renaming one loses
// that value in states already saved.
void ExchangePlacement(CXTPPropExchange* px, StoredPlacement& placement)
{
    PX_Enum(px, L"DockSide", placement.side, xtpBarPositionTop);
    PX_Int(px, L"DockRow", placement.row);
    PX_Int(px, L"DockOffset", placement.offset);
    PX_Rect(px, L"FloatRect", placement.floatRect);
    PX_Bool(px, L"PlacedVisible", placement.visible, TRUE);
}
} // namespace Toolkit::Detail

using Toolkit::Detail::StoredPlacement;

namespace
{
// The whole bar state is one binary value under this name, in the caller's section.
constexpr const wchar_t* BarStateEntry = L"BarState";

// A null section gives no application object, so the callers' test for null covers both cases and
// they return FALSE without touching the profile.
AppFrame::WinApp* Profile(const wchar_t* section)
{
    return section ? AppFrame::GetApp() : nullptr;
}

// One flag or number of the options, by name: writing and reading share the table below.
struct OptionField
{
    const wchar_t* name;
    // A pointer to member, so one loop can reach each option by its table row. An option added to
    // the table is both saved and loaded without other changes.
    int CXTPCommandBarsOptions::*number;
};

// BOOL and int members alike (BOOL is an int).
const OptionField OptionFields[] = {
    {L"AlwaysShowFullMenus", &CXTPCommandBarsOptions::bAlwaysShowFullMenus},
    {L"ShowFullAfterDelay", &CXTPCommandBarsOptions::bShowFullAfterDelay},
    {L"ToolBarScreenTips", &CXTPCommandBarsOptions::bToolBarScreenTips},
    {L"ToolBarAccelTips", &CXTPCommandBarsOptions::bToolBarAccelTips},
    {L"LargeIcons", &CXTPCommandBarsOptions::bLargeIcons},
    {L"SyncFloatingBars", &CXTPCommandBarsOptions::bSyncFloatingBars},
    {L"ShowExpandButtonAlways", &CXTPCommandBarsOptions::bShowExpandButtonAlways},
    {L"DblClickFloat", &CXTPCommandBarsOptions::bDblClickFloat},
    {L"ShowTextBelowIcons", &CXTPCommandBarsOptions::bShowTextBelowIcons},
    {L"AltDragCustomization", &CXTPCommandBarsOptions::bAltDragCustomization},
    {L"AutoHideUnusedPopups", &CXTPCommandBarsOptions::bAutoHideUnusedPopups},
    {L"ShowPopupBarToolTips", &CXTPCommandBarsOptions::bShowPopupBarToolTips},
    {L"AnimationType", &CXTPCommandBarsOptions::animationType},
    {L"AutoUpdateShortcuts", &CXTPCommandBarsOptions::bAutoUpdateShortcuts},
    {L"KeyboardCuesUse", &CXTPCommandBarsOptions::keyboardCuesUse},
    {L"FlyByStatus", &CXTPCommandBarsOptions::bFlyByStatus},
    {L"UseAltNumPadKeys", &CXTPCommandBarsOptions::bUseAltNumPadKeys},
    {L"UseSystemSaveBitsStyle", &CXTPCommandBarsOptions::bUseSystemSaveBitsStyle},
    {L"WrapLargePopups", &CXTPCommandBarsOptions::bWrapLargePopups},
    {L"ShowKeyboardTips", &CXTPCommandBarsOptions::bShowKeyboardTips},
};

// A size is stored as two numbers, the name with each suffix of SizeSuffix: "Icons" becomes
// "IconsWidth" and "IconsHeight".
struct SizeField
{
    const wchar_t* name;
    SIZE CXTPCommandBarsOptions::*size;
};
const SizeField SizeFields[] = {
    {L"Icons", &CXTPCommandBarsOptions::szIcons},
    {L"LargeIconsSize", &CXTPCommandBarsOptions::szLargeIcons},
    {L"PopupIcons", &CXTPCommandBarsOptions::szPopupIcons},
};

// Packs the map into five bytes for each command: the id with its low byte first, then 1 or 0 for
// the flag. Id 0x1234 switched on becomes 34 12 00 00 01. ReadCommandSet is the exact reverse, so
// the two must change together.
std::vector<BYTE> CommandSet(const std::map<UINT, BOOL>& commands)
{
    std::vector<BYTE> bytes;
    for (const auto& [id, on] : commands)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(id >> (8 * i)));
        bytes.push_back(on ? 1 : 0);
    }
    return bytes;
}

// Unpacks what CommandSet wrote. A length that is not a multiple of five is refused and the
// caller's map stays as it was, because the result is built aside and moved in only at the end.
// Empty input is valid and gives an empty map; if an id comes twice, the later flag wins.
bool ReadCommandSet(const std::vector<BYTE>& bytes, std::map<UINT, BOOL>& commands)
{
    if (bytes.size() % 5 != 0)
        return false;
    std::map<UINT, BOOL> read;
    for (size_t at = 0; at < bytes.size(); at += 5)
    {
        // The top byte is made unsigned before its shift, since a byte promotes to int and 0x80 or
        // more shifted by 24 would reach the sign bit. The bytes 34 12 00 00 give 0x1234 again.
        const UINT id = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<UINT>(bytes[at + 3]) << 24;
        read[id] = bytes[at + 4] ? TRUE : FALSE;
    }
    commands = std::move(read);
    return true;
}

const wchar_t* const SizeSuffix[2] = {L"Width", L"Height"};
} // namespace

// Writes each option as its own profile value, which lets LoadOptions take the ones it finds and
// leave the others alone.
BOOL CXTPCommandBars::SaveOptions(const wchar_t* section)
{
    AppFrame::WinApp* app = Profile(section);
    if (!app)
        return FALSE;
    // The results are gathered with &=, so one failed write doesn't stop the rest; the caller
    // learns only that something failed.
    BOOL written = TRUE;
    for (const OptionField& field : OptionFields)
        written &= app->WriteProfileInt(section, field.name, m_options.*field.number);
    for (const SizeField& field : SizeFields)
    {
        const SIZE& size = m_options.*field.size;
        written &= app->WriteProfileInt(section, (std::wstring(field.name) + SizeSuffix[0]).c_str(), size.cx);
        written &= app->WriteProfileInt(section, (std::wstring(field.name) + SizeSuffix[1]).c_str(), size.cy);
    }
    written &= app->WriteProfileInt(section, L"KeyboardCuesShow", m_options.GetShowKeyboardCues());
    const std::vector<BYTE> hidden = CommandSet(m_options.m_mapHiddenCommands);
    const std::vector<BYTE> used = CommandSet(m_options.m_mapUsedCommands);
    written &= app->WriteProfileBinary(section, L"HiddenCommands", hidden.data(), static_cast<UINT>(hidden.size()));
    written &= app->WriteProfileBinary(section, L"UsedCommands", used.data(), static_cast<UINT>(used.size()));
    return written;
}

// Reads back what SaveOptions wrote, straight into m_options, so options read before a missing or
// refused one stay in force.
BOOL CXTPCommandBars::LoadOptions(const wchar_t* section)
{
    AppFrame::WinApp* app = Profile(section);
    if (!app)
        return FALSE;
    // An option that the profile lacks keeps its value; the options count as loaded when the
    // profile held any of them.
    constexpr int Missing = INT_MIN;
    bool found = false;
    for (const OptionField& field : OptionFields)
    {
        const int value = app->GetProfileInt(section, field.name, Missing);
        if (value == Missing)
            continue;
        m_options.*field.number = value;
        found = true;
    }
    for (const SizeField& field : SizeFields)
    {
        // Both halves must be present and within 1 to 256, otherwise the size keeps its old value
        // as a whole: a stored width of 32 with no height changes nothing.
        const int cx = app->GetProfileInt(section, (std::wstring(field.name) + SizeSuffix[0]).c_str(), Missing);
        const int cy = app->GetProfileInt(section, (std::wstring(field.name) + SizeSuffix[1]).c_str(), Missing);
        // Icon sizes from the profile are kept within what a bar can show.
        if (cx != Missing && cy != Missing && cx > 0 && cy > 0 && cx <= 256 && cy <= 256)
        {
            m_options.*field.size = {cx, cy};
            found = true;
        }
    }
    const int cues = app->GetProfileInt(section, L"KeyboardCuesShow", Missing);
    if (cues != Missing)
    {
        m_options.ShowKeyboardCues(cues);
        found = true;
    }
    std::vector<BYTE> bytes;
    // Counts as found only when the value exists and also unpacks; a refused set leaves the
    // current one in place.
    if (app->GetProfileBinary(section, L"HiddenCommands", bytes) && ReadCommandSet(bytes, m_options.m_mapHiddenCommands))
        found = true;
    // Emptied so that nothing of the hidden commands can be taken for the used ones.
    bytes.clear();
    if (app->GetProfileBinary(section, L"UsedCommands", bytes) && ReadCommandSet(bytes, m_options.m_mapUsedCommands))
        found = true;
    // Done even when nothing was found. The options bear on how bars are laid out and drawn, so
    // each bar is told to bring itself up to date.
    for (CXTPCommandBar* bar : m_bars)
        OnBarChanged(bar);
    return found ? TRUE : FALSE;
}

// Puts each tool bar, with its controls and its place, into a section of its own, then writes all
// of them as one block of bytes. Other kinds of bar are skipped.
BOOL CXTPCommandBars::SaveBarState(const wchar_t* section, BOOL)
{
    AppFrame::WinApp* app = Profile(section);
    if (!app)
        return FALSE;
    CXTPPropExchange state(false);
    int count = 0;
    for (CXTPCommandBar* bar : m_bars)
    {
        auto* toolBar = dynamic_cast<CXTPToolBar*>(bar);
        if (!toolBar)
            continue;
        // The number rises only for bars that are stored, so the sections run without gaps, as
        // LoadBarState needs: it stops at the first one missing. Of three bars where the second is
        // no tool bar, Bar0 and Bar1 are written and Count is 2. The name section hides the
        // parameter only inside this loop; the final write uses the profile section again.
        CXTPPropExchange* section = state.GetSection((L"Bar" + std::to_wstring(count++)).c_str());
        XTPStoreBar(section, *bar);
        StoredPlacement placement = Toolkit::Detail::PlacementOf(*toolBar);
        Toolkit::Detail::ExchangePlacement(section, placement);
    }
    PX_Int(&state, L"Count", count);
    const std::vector<BYTE> bytes = state.Serialize();
    return app->WriteProfileBinary(section, BarStateEntry, bytes.data(), static_cast<UINT>(bytes.size()));
}

// Works in two ways, by m_customization. Without it the stored places are kept and given to bars
// built elsewhere; with it the bars themselves are made from the state and replace those with the
// same id. FALSE means that no state was found or that it couldn't be parsed, and then no bar has
// been touched.
BOOL CXTPCommandBars::LoadBarState(const wchar_t* section, BOOL)
{
    AppFrame::WinApp* app = Profile(section);
    std::vector<BYTE> bytes;
    if (!app || !app->GetProfileBinary(section, BarStateEntry, bytes))
        return FALSE;
    std::unique_ptr<CXTPPropExchange> state = CXTPPropExchange::Parse(bytes.data(), bytes.size());
    if (!state)
        return FALSE;
    int count = 0;
    PX_Int(state.get(), L"Count", count);

    if (!m_customization)
    {
        // Only places and visibility, for the bars that the settings build.
        m_storedPlacements.clear();
        for (int i = 0; i < count; ++i)
        {
            CXTPPropExchange* bar = state->GetSection((L"Bar" + std::to_wstring(i)).c_str());
            if (!bar)
                break;
            UINT id = 0;
            PX_UInt(bar, L"BarId", id);
            auto placement = std::make_unique<StoredPlacement>();
            Toolkit::Detail::ExchangePlacement(bar, *placement);
            // If an id is stored twice, emplace keeps the first placement.
            m_storedPlacements.emplace(id, std::move(placement));
        }
        // Serves the bars that exist already. The placements stay in the map, so a later call can
        // place bars added after this one.
        ApplyStoredPlacements();
        return TRUE;
    }

    // The stored bars themselves, in their stored rows.
    struct Loaded
    {
        CXTPToolBar* bar;
        StoredPlacement placement;
    };
    std::vector<Loaded> loaded;
    for (int i = 0; i < count; ++i)
    {
        CXTPPropExchange* section = state->GetSection((L"Bar" + std::to_wstring(i)).c_str());
        if (!section)
            break;
        CXTPCommandBar* made = XTPMakeStoredBar(section);
        auto* toolBar = dynamic_cast<CXTPToolBar*>(made);
        if (!toolBar)
        {
            // An object that is no tool bar is given back here, as nothing else holds it.
            if (made)
                made->InternalRelease();
            continue;
        }
        // Known to the command bars while its controls load (drop-downs find them).
        toolBar->SetCommandBars(this);
        toolBar->DoPropExchange(section);
        StoredPlacement placement;
        Toolkit::Detail::ExchangePlacement(section, placement);
        // The stored bar isn't in the list yet, so a bar found under its id is the one it
        // replaces.
        if (CXTPToolBar* same = GetToolBar(toolBar->GetBarID()))
            Remove(same);
        loaded.push_back({toolBar, placement});
    }
    for (Loaded& item : loaded)
    {
        // Ends the temporary tie that was needed while the controls loaded, so that Add receives a
        // bar without an owner.
        item.bar->SetCommandBars(nullptr);
        item.bar->CXTPCommandBar::SetPosition(xtpBarPositionNone); // placed below, not by Add
        Add(item.bar);
    }
    // Rows in stored order: each stored row of a side becomes one new row.
    std::stable_sort(loaded.begin(), loaded.end(), [](const Loaded& a, const Loaded& b) {
        return a.placement.side != b.placement.side ? a.placement.side < b.placement.side
                                                    : a.placement.row != b.placement.row ? a.placement.row < b.placement.row
                                                                                         : a.placement.offset < b.placement.offset;
    });
    XTPBarPosition side = xtpBarPositionNone;
    int storedRow = -1;
    int row = -1;
    for (Loaded& item : loaded)
    {
        const StoredPlacement& placement = item.placement;
        if (CXTPDockBar* dock = GetDockBar(placement.side))
        {
            // A new row starts whenever the side or the stored row changes, and it goes after the
            // rows already there. With one row standing at the top and stored rows 0, 0 and 2, the
            // first two bars share new row 1 and the third gets row 2: gaps in the stored numbers
            // vanish.
            const bool newRow = placement.side != side || placement.row != storedRow;
            if (newRow)
                row = dock->GetRowCount();
            side = placement.side;
            storedRow = placement.row;
            dock->DockBar(item.bar, row, placement.offset, newRow);
        }
        else if (placement.side == xtpBarPositionFloating)
            FloatCommandBar(item.bar, placement.floatRect);
        item.bar->SetVisible(placement.visible);
        // Marks the bar as placed, so ApplyStoredPlacements won't move it again.
        m_placedFromState.insert(item.bar);
    }
    return TRUE;
}

// Gives each tool bar its stored place once. Bars already in m_placedFromState are passed over, so
// the call can be repeated as bars are added without undoing moves made since. Bars with no stored
// placement stay where they are and are not marked.
void CXTPCommandBars::ApplyStoredPlacements()
{
    if (m_storedPlacements.empty())
        return;
    struct Pending
    {
        CXTPToolBar* bar;
        // Points into m_storedPlacements, which must therefore not change while the list is in
        // use.
        const StoredPlacement* placement;
    };
    std::vector<Pending> pending;
    for (CXTPCommandBar* bar : m_bars)
    {
        auto* toolBar = dynamic_cast<CXTPToolBar*>(bar);
        if (!toolBar || m_placedFromState.count(bar))
            continue;
        auto found = m_storedPlacements.find(toolBar->GetBarID());
        if (found != m_storedPlacements.end())
            pending.push_back({toolBar, found->second.get()});
    }
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
        return a.placement->side != b.placement->side ? a.placement->side < b.placement->side
               : a.placement->row != b.placement->row ? a.placement->row < b.placement->row
                                                      : a.placement->offset < b.placement->offset;
    });
    // Each stored row of a side becomes one new row at its stored index among the rows as they
    // now stand; the bars of that stored row go into it in their stored order.
    const StoredPlacement* rowOf = nullptr;
    int row = 0;
    for (Pending& item : pending)
    {
        const StoredPlacement& placement = *item.placement;
        if (CXTPDockBar* dock = GetDockBar(placement.side))
        {
            const bool newRow = !rowOf || rowOf->side != placement.side || rowOf->row != placement.row;
            if (newRow)
            {
                // Taken out before the rows are counted, so that the count below is made without
                // this bar.
                dock->RemoveBar(item.bar);
                // A stored index past the end means a new last row: stored row 5 with two rows
                // standing becomes 2.
                row = std::clamp(placement.row, 0, dock->GetRowCount());
            }
            rowOf = &placement;
            dock->DockBar(item.bar, row, placement.offset, newRow);
            // Read back from the dock bar, so that the next bars of the same stored row join the
            // row where this one really ended up.
            row = dock->FindRow(item.bar);
        }
        else if (placement.side == xtpBarPositionFloating)
            FloatCommandBar(item.bar, placement.floatRect);
        item.bar->SetVisible(placement.visible);
        m_placedFromState.insert(item.bar);
    }
}
