/*
 * Binds XML names to the members of Windows records and the icon options record, in the order the
 * fields are read and written. Points and rectangles store attributes, the other records child
 * elements. A member added with AddField must be present or reading fails, while one added with
 * AddFieldEx falls back to its default and is left out when equal to it.
 */
#include "stdlib/ForeignLayouts.h"

namespace Harbor::StdLib::ForeignLayouts
{
POINTLayout::POINTLayout()
{
    AddField(L"x", Attribute, &POINT::x);
    AddField(L"y", Attribute, &POINT::y);
}

RECTLayout::RECTLayout()
{
    AddField(L"left", Attribute, &RECT::left);
    AddField(L"top", Attribute, &RECT::top);
    AddField(L"right", Attribute, &RECT::right);
    AddField(L"bottom", Attribute, &RECT::bottom);
}

LOGFONTLayout::LOGFONTLayout()
{
    // Height and FaceName are the only mandatory parts of a font.
    AddField(L"Height", Element, &LOGFONTW::lfHeight);
    AddFieldEx(L"Width", Element, &LOGFONTW::lfWidth, 0L);
    AddFieldEx(L"Escapment", Element, &LOGFONTW::lfEscapement, 0L);
    AddFieldEx(L"Orientation", Element, &LOGFONTW::lfOrientation, 0L);
    AddFieldEx(L"Weight", Element, &LOGFONTW::lfWeight, 400L);
    AddFieldEx(L"Italic", Element, &LOGFONTW::lfItalic, BYTE(0));
    AddFieldEx(L"Underline", Element, &LOGFONTW::lfUnderline, BYTE(0));
    AddFieldEx(L"StrikeOut", Element, &LOGFONTW::lfStrikeOut, BYTE(0));
    // DEFAULT_CHARSET is 1, so a font with character set 0 gets a Charset element.
    AddFieldEx(L"Charset", Element, &LOGFONTW::lfCharSet, BYTE(DEFAULT_CHARSET));
    AddFieldEx(L"OutPrecision", Element, &LOGFONTW::lfOutPrecision, BYTE(0));
    AddFieldEx(L"ClipPrecision", Element, &LOGFONTW::lfClipPrecision, BYTE(0));
    AddFieldEx(L"Quality", Element, &LOGFONTW::lfQuality, BYTE(0));
    AddFieldEx(L"PitchAndFamily", Element, &LOGFONTW::lfPitchAndFamily, BYTE(0));
    AddField(L"FaceName", Element, &LOGFONTW::lfFaceName);
}

CSizeLayout::CSizeLayout()
{
    AddField(L"Width", Element, &SIZE::cx);
    AddField(L"Height", Element, &SIZE::cy);
}

XTP_COMMANDBARS_ICONSINFOLayout::XTP_COMMANDBARS_ICONSINFOLayout()
{
    // These defaults repeat the record's own initialisers, so an untouched record is written as an
    // empty element.
    AddFieldEx(L"UseFadedIcons", Element, &XTP_COMMANDBARS_ICONSINFO::bUseFadedIcons, FALSE);
    AddFieldEx(L"UseDisabledIcons", Element, &XTP_COMMANDBARS_ICONSINFO::bUseDisabledIcons, TRUE);
    AddFieldEx(L"IconsWithShadow", Element, &XTP_COMMANDBARS_ICONSINFO::bIconsWithShadow, FALSE);
    AddFieldEx(L"OfficeStyleDisabledIcons", Element, &XTP_COMMANDBARS_ICONSINFO::bOfficeStyleDisabledIcons, TRUE);
}
} // namespace Harbor::StdLib::ForeignLayouts
