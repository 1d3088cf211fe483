/*
 * Ties the command-bar and docking-pane options to the attribute and element names they are stored
 * under, mostly with a default beside each name. The DescribeEnum overloads supply the words by
 * which the enumerations are stored. Each layout constructor registers its fields in a fixed
 * order, which matters for LargeIcons, a name used by two fields. The outermost layout nests both
 * option groups and the icon info, and gives the docking panes a default that differs from their
 * field-by-field defaults.
 */
#include "ThemeOptions.h"

#include "EnumNames.h"

namespace
{
using Harbor::StdLib::EnumNameTableBase;
using Harbor::StdLib::Kind;

const SIZE kSmallIcons{16, 16};
// This one value is both the default of the size field and the yardstick in
// LargeIconsFlagField::Write. If the two ever differed, the size could be written without the flag
// in front of it.
const SIZE kLargeIcons{32, 32};
const XTP_COMMANDBARS_ICONSINFO kIconInfoDefault{};

// The command-bar options use the element name LargeIcons twice: first for this flag, then for
// the large icon size. Reads of one name take the elements in document order, so whenever the
// size is written the flag must be written before it, even at its default, or the size would
// read back as the flag.
class LargeIconsFlagField final : public Harbor::StdLib::Field<HB_CommandBarsOptions, bool>
{
public:
    // Binds the name to the bool member with the ordinary bool descriptor; the overrides below
    // change only what happens on absent or unreadable input and when the flag is written.
    LargeIconsFlagField()
        : Field(L"LargeIcons", Kind::Element, &HB_CommandBarsOptions::LargeIcons,
                Harbor::StdLib::DescriptorOf<bool>())
    {
    }

    // Takes the next LargeIcons element as the flag. An absent element and a library exception
    // both end in false, so a bad flag does not stop the rest of the options from being read;
    // exceptions of other types still pass through.
    void Read(IHBStream* stream, void* object) const override
    {
        try
        {
            // A true result means that the member has its value, so the fallback at the end must
            // not run.
            if (Type().ReadIfPresent(stream, *this, &Member(object)))
                return;
        }
        catch (const Harbor::StdLib::Exception&)
        {
        }
        // Reached when the element is absent or the read threw; the assignment also replaces
        // whatever the object held before.
        Member(object) = false;
    }

    // With the flag false, a size of 32 by 32 writes nothing here, while 48 by 48 writes the false
    // flag ahead of the size. With the flag true it is written whatever the size.
    void Write(IHBStream* stream, const void* object) const override
    {
        const auto& options = *static_cast<const HB_CommandBarsOptions*>(object);
        // One differing dimension is enough: 32 by 24 counts as a size that will be written.
        const bool sizeWritten =
            options.LargeIconsSize.cx != kLargeIcons.cx || options.LargeIconsSize.cy != kLargeIcons.cy;
        // The call names the base class because a plain Write would enter this override again
        // without end.
        if (options.LargeIcons || sizeWritten)
            Field::Write(stream, object);
    }
};
} // namespace

// The pointer argument is unnamed and never read; its type alone selects the overload. A new
// enumerator also needs a pair in this array, or the table gets no name for it.
void DescribeEnum(XTPPaintTheme*, EnumNameTableBase& table)
{
    using E = XTPPaintTheme;
    // Being static, the array outlives the call, so it stays valid even if the table refers to it
    // later.
    static const HB_EnumName<E> kNames[] = {
        {L"Office2000", E::Office2000}, {L"OfficeXP", E::OfficeXP},       {L"Office2003", E::Office2003},
        {L"NativeWinXP", E::NativeWinXP}, {L"Whidbey", E::Whidbey},       {L"Office2007", E::Office2007},
        {L"Ribbon", E::Ribbon},         {L"VS2008", E::VS2008},           {L"VS6", E::VS6},
        {L"VS2010", E::VS2010},         {L"Custom", E::Custom},
    };
    HB_AddEnumNames(table, kNames);
}

void DescribeEnum(XTPAnimationType*, EnumNameTableBase& table)
{
    using E = XTPAnimationType;
    static const HB_EnumName<E> kNames[] = {
        {L"WindowsDefault", E::WindowsDefault}, {L"Random", E::Random}, {L"Unfold", E::Unfold},
        {L"Slide", E::Slide},                   {L"Fade", E::Fade},     {L"None", E::None},
    };
    HB_AddEnumNames(table, kNames);
}

void DescribeEnum(XTPKeyboardCuesUse*, EnumNameTableBase& table)
{
    using E = XTPKeyboardCuesUse;
    // The values go 0, 1, 2, 4, so each name is paired with its enumerator and not with its
    // position.
    static const HB_EnumName<E> kNames[] = {
        {L"MenuOnly", E::MenuOnly}, {L"All", E::All}, {L"None", E::None}, {L"AmpersandOnly", E::AmpersandOnly},
    };
    HB_AddEnumNames(table, kNames);
}

void DescribeEnum(XTPKeyboardCuesShow*, EnumNameTableBase& table)
{
    using E = XTPKeyboardCuesShow;
    static const HB_EnumName<E> kNames[] = {
        {L"Always", E::Always}, {L"Never", E::Never}, {L"WindowsDefault", E::WindowsDefault},
    };
    HB_AddEnumNames(table, kNames);
}

void DescribeEnum(XTPDockingPanePaintTheme*, EnumNameTableBase& table)
{
    using E = XTPDockingPanePaintTheme;
    // Position and value part ways after Outlook2007: VS2005b2 stands at index 13 but has the
    // value 14.
    static const HB_EnumName<E> kNames[] = {
        {L"Default", E::Default},         {L"VS2003", E::VS2003},           {L"Office2003", E::Office2003},
        {L"NativeWinXP", E::NativeWinXP}, {L"Grippered", E::Grippered},     {L"Visio2002", E::Visio2002},
        {L"VS2005b1", E::VS2005b1},       {L"Outlook2003", E::Outlook2003}, {L"Explorer", E::Explorer},
        {L"VS2005", E::VS2005},           {L"Office2007", E::Office2007},   {L"Word2007", E::Word2007},
        {L"Outlook2007", E::Outlook2007}, {L"VS2005b2", E::VS2005b2},       {L"VS2008", E::VS2008},
        {L"VS2010", E::VS2010},           {L"Visio2003", E::Visio2003},     {L"Visio2007", E::Visio2007},
    };
    HB_AddEnumNames(table, kNames);
}

void DescribeEnum(XTPDockingPaneCaptionDirection*, EnumNameTableBase& table)
{
    using E = XTPDockingPaneCaptionDirection;
    static const HB_EnumName<E> kNames[] = {
        {L"Horizontal", E::Horizontal},
        {L"Vertical", E::Vertical},
        {L"AutoByPosition", E::AutoByPosition},
        {L"AutoBySize", E::AutoBySize},
    };
    HB_AddEnumNames(table, kNames);
}

void DescribeEnum(XTPDockingContextStickerStyle*, EnumNameTableBase& table)
{
    using E = XTPDockingContextStickerStyle;
    static const HB_EnumName<E> kNames[] = {
        {L"Whidbey", E::Whidbey},
        {L"VisualStudio2005", E::VisualStudio2005},
    };
    HB_AddEnumNames(table, kNames);
}

// The defaults here equal the member initialisers except for ThemeFile and the three icon sizes.
// Those start as an empty string and 0 by 0 in a new object, so such an object differs from one
// filled with these defaults.
HB_CommandBarsOptions::DefaultLayout::DefaultLayout()
{
    using O = HB_CommandBarsOptions;
    AddFieldEx(L"theme", Attribute, &O::theme, XTPPaintTheme::Ribbon);
    AddFieldEx(L"ThemeFile", Element, &O::ThemeFile, L"default.theme");
    AddFieldEx(L"ThemeIniFile", Element, &O::ThemeIniFile, L"");
    AddFieldEx(L"AlwaysShowFullMenus", Element, &O::AlwaysShowFullMenus, true);
    AddFieldEx(L"ShowFullAfterDelay", Element, &O::ShowFullAfterDelay, true);
    AddFieldEx(L"ToolBarScreenTips", Element, &O::ToolBarScreenTips, true);
    AddFieldEx(L"ToolBarAccelTips", Element, &O::ToolBarAccelTips, false);
    // Has to stay ahead of the size field of the same name further down; in the other order the
    // first element would be taken as the size.
    Append(std::make_unique<LargeIconsFlagField>());
    AddFieldEx(L"SyncFloatingBars", Element, &O::SyncFloatingBars, true);
    AddFieldEx(L"ShowExpandButtonAlways", Element, &O::ShowExpandButtonAlways, true);
    AddFieldEx(L"DblClickFloat", Element, &O::DblClickFloat, true);
    AddFieldEx(L"ShowTextBelowIcons", Element, &O::ShowTextBelowIcons, false);
    AddFieldEx(L"AltDragCustomization", Element, &O::AltDragCustomization, true);
    AddFieldEx(L"AutoHideUnusedPopups", Element, &O::AutoHideUnusedPopups, true);
    AddFieldEx(L"ShowPopupBarToolTips", Element, &O::ShowPopupBarToolTips, true);
    AddFieldEx(L"AnimationType", Element, &O::AnimationType, XTPAnimationType::WindowsDefault);
    AddFieldEx(L"AutoUpdateShortcuts", Element, &O::AutoUpdateShortcuts, true);
    AddFieldEx(L"KeyboardCuesUse", Element, &O::KeyboardCuesUse, XTPKeyboardCuesUse::All);
    AddFieldEx(L"FlyByStatus", Element, &O::FlyByStatus, true);
    AddFieldEx(L"Icons", Element, &O::Icons, kSmallIcons);
    AddFieldEx(L"LargeIcons", Element, &O::LargeIconsSize, kLargeIcons);
    AddFieldEx(L"PopupIcons", Element, &O::PopupIcons, kSmallIcons);
    AddFieldEx(L"UseAltNumPadKeys", Element, &O::UseAltNumPadKeys, false);
    AddFieldEx(L"UseSystemSaveBitsStyle", Element, &O::UseSystemSaveBitsStyle, true);
    AddFieldEx(L"WrapLargePopups", Element, &O::WrapLargePopups, false);
    AddFieldEx(L"ShowKeyboardTips", Element, &O::ShowKeyboardTips, true);
    AddFieldEx(L"KeyboardCuesShow", Element, &O::KeyboardCuesShow, XTPKeyboardCuesShow::Always);
    // Both lists name their items Command; the enclosing element tells hidden from used.
    AddList(L"HiddenCommands", &O::HiddenCommands, L"Command");
    AddList(L"UsedCommands", &O::UsedCommands, L"Command");
}

// Starts from the member initialisers and changes two of them. The object is built on the first
// call and lives until the program ends, so callers may keep the reference.
const HB_DockingPaneOptions& HB_DockingPaneOptions::ElementDefault()
{
    static const HB_DockingPaneOptions value = [] {
        HB_DockingPaneOptions options;
        options.FloatingFramesOpacity = 0;
        options.KeyboardNavigate = 1;
        return options;
    }();
    return value;
}

HB_DockingPaneOptions::DefaultLayout::DefaultLayout()
{
    using O = HB_DockingPaneOptions;
    AddFieldEx(L"theme", Attribute, &O::theme, XTPDockingPanePaintTheme::Office2007);
    AddFieldEx(L"ClientMargin", Element, &O::ClientMargin, 0);
    AddFieldEx(L"StickyFloatingFrames", Element, &O::StickyFloatingFrames, false);
    AddFieldEx(L"HideClient", Element, &O::HideClient, false);
    AddFieldEx(L"UseSplitterTracker", Element, &O::UseSplitterTracker, true);
    AddFieldEx(L"ShowMaximizeButton", Element, &O::ShowMaximizeButton, false);
    AddFieldEx(L"LockSplitters", Element, &O::LockSplitters, false);
    AddFieldEx(L"AlphaDockingContext", Element, &O::AlphaDockingContext, true);
    AddFieldEx(L"ShowDockingContextStickers", Element, &O::ShowDockingContextStickers, true);
    AddFieldEx(L"ShowContentsWhileDragging", Element, &O::ShowContentsWhileDragging, true);
    AddFieldEx(L"ThemedFloatingFrames", Element, &O::ThemedFloatingFrames, true);
    // Applies when DockingPanes is present but lacks this element. If DockingPanes itself is
    // absent, ElementDefault gives 0 instead.
    AddFieldEx(L"FloatingFramesOpacity", Element, &O::FloatingFramesOpacity, 255);
    // 15 sets the four lowest bits, whereas ElementDefault sets just the lowest one.
    AddFieldEx(L"KeyboardNavigate", Element, &O::KeyboardNavigate, 15u);
    AddFieldEx(L"DefaultPaneOptions", Element, &O::DefaultPaneOptions, 0u);
    AddFieldEx(L"CaptionDirection", Element, &O::CaptionDirection, XTPDockingPaneCaptionDirection::Horizontal);
    AddFieldEx(L"DockingContextStickerStyle", Element, &O::DockingContextStickerStyle,
               XTPDockingContextStickerStyle::Whidbey);
}

HB_ThemeOptions::DefaultLayout::DefaultLayout()
{
    AddField(L"CommandBars", Element, &HB_ThemeOptions::CommandBars);
    // The default is a whole object. Options with opacity 255 and navigation 15 match every field
    // default and still differ from this one.
    AddFieldEx(L"DockingPanes", Element, &HB_ThemeOptions::DockingPanes, HB_DockingPaneOptions::ElementDefault());
    AddFieldEx(L"IconInfo", Element, &HB_ThemeOptions::IconInfo, kIconInfoDefault);
}
