/*
 * Describes how splash screens are stored: the enumeration names, the text box layout and the
 * splash layout that nests it for the stage box, the action box and the labels. Labels use the
 * text box layout, so their Text and HasText are not stored. FindSplash then picks a loaded splash
 * by id.
 */
#include "Splash.h"

#include "EnumNames.h"
#include "ResourceId.h"

// The unnamed pointer only selects the overload by its type and is never read.
void DescribeEnum(SplashImageType*, Harbor::StdLib::EnumNameTableBase& table)
{
    static const HB_EnumName<SplashImageType> kNames[] = {
        {L"BMP", SplashImageType::BMP},
        {L"JPEG", SplashImageType::JPEG},
        {L"PNG", SplashImageType::PNG},
        {L"GIF", SplashImageType::GIF},
    };
    HB_AddEnumNames(table, kNames);
}

void DescribeEnum(TextBoxAlign*, Harbor::StdLib::EnumNameTableBase& table)
{
    static const HB_EnumName<TextBoxAlign> kNames[] = {
        {L"Left", TextBoxAlign::Left},
        {L"Center", TextBoxAlign::Center},
        {L"Right", TextBoxAlign::Right},
    };
    HB_AddEnumNames(table, kNames);
}

HB_TextBox::DefaultLayout::DefaultLayout()
{
    AddFieldEx(L"id", Attribute, &HB_TextBox::id, L"");
    AddFieldEx(L"align", Attribute, &HB_TextBox::align, TextBoxAlign::Left);
    AddField(L"Rect", Element, &HB_TextBox::Rect);
    AddField(L"Font", Element, &HB_TextBox::Font);
}

HB_SplashSettings::DefaultLayout::DefaultLayout()
{
    using S = HB_SplashSettings;
    AddFieldEx(L"id", Attribute, &S::id, L"App.Load");
    // The explicit descriptor replaces plain integer handling, so ids above 0xFFFF are refused
    // while reading.
    AddField(L"resource", Attribute, &S::resource, MetaClass_ResourceId::Instance());
    AddField(L"imageType", Attribute, &S::imageType);
    AddFieldEx(L"delay", Attribute, &S::delay, 0u);
    AddField(L"CenterPoint", Element, &S::CenterPoint);
    AddField(L"StageBox", Element, &S::StageBox);
    AddField(L"ActionBox", Element, &S::ActionBox);
    // The labels stand directly inside the Splash element.
    AddList(L"", &S::labels, L"Label");
}

const HB_SplashSettings* FindSplash(const std::vector<HB_SplashSettings>& splashes, const std::wstring& id)
{
    // The result points into the vector and is valid only while its elements stay in place.
    for (const HB_SplashSettings& splash : splashes)
        if (splash.id == id)
            return &splash;
    return nullptr;
}
