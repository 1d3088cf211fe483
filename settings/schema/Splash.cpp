#include "Splash.h"

#include "ResourceId.h"

void DescribeEnum(SplashImageType*, Harbor::StdLib::EnumNameTableBase& table)
{
    table.AddNames(L"BMP", static_cast<std::int32_t>(SplashImageType::BMP));
    table.AddNames(L"JPEG", static_cast<std::int32_t>(SplashImageType::JPEG));
    table.AddNames(L"PNG", static_cast<std::int32_t>(SplashImageType::PNG));
    table.AddNames(L"GIF", static_cast<std::int32_t>(SplashImageType::GIF));
}

void DescribeEnum(TextBoxAlign*, Harbor::StdLib::EnumNameTableBase& table)
{
    table.AddNames(L"Left", static_cast<std::int32_t>(TextBoxAlign::Left));
    table.AddNames(L"Center", static_cast<std::int32_t>(TextBoxAlign::Center));
    table.AddNames(L"Right", static_cast<std::int32_t>(TextBoxAlign::Right));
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
    for (const HB_SplashSettings& splash : splashes)
        if (splash.id == id)
            return &splash;
    return nullptr;
}
