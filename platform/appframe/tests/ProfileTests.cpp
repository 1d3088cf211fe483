// The application profile in its two forms: the registry key under vendor and product, and the
// private profile file.
#include "appframe/WinApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The name becomes part of the test's name; the flag picks the storage that SetUp chooses.
struct ProfileForm
{
    const char* name;
    bool registry;
};

// Runs the same tests on both forms. Whatever the form, SetUp and TearDown clear both the file and
// the registry key, so a value written to the wrong place cannot linger and mislead the other run.
class Profile : public testing::TestWithParam<ProfileForm>
{
protected:
    void SetUp() override
    {
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        m_file = std::wstring(folder) + L"appframe-profile-test.ini";
        DeleteFileW(m_file.c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\AppFrameTestVendor");
        if (GetParam().registry)
        {
            // The application name becomes the product part of the key, giving Software, then the
            // vendor, then Product.
            app.SetAppName(L"Product");
            app.SetRegistryKey(L"AppFrameTestVendor");
        }
        else
        {
            app.SetProfileName(m_file.c_str());
        }
    }
    void TearDown() override
    {
        DeleteFileW(m_file.c_str());
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\AppFrameTestVendor");
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\AppFrameTestVendor");
    }

    AppFrame::WinApp app;
    std::wstring m_file;
};

TEST_P(Profile, ValuesComeBackAsWrittenAndMissingOnesGiveTheDefault)
{
    EXPECT_EQ(app.UsesRegistry(), GetParam().registry);
    // The defaults differ from anything stored later, so a returned -5 can only mean that the
    // entry is missing.
    EXPECT_EQ(app.GetProfileInt(L"LayoutParams\\1", L"Version", -5), -5);
    EXPECT_EQ(app.GetProfileString(L"Section", L"Name", L"fallback"), L"fallback");
    std::vector<BYTE> missing;
    EXPECT_FALSE(app.GetProfileBinary(L"Section", L"Blob", missing));

    EXPECT_TRUE(app.WriteProfileInt(L"LayoutParams\\1", L"Version", 3));
    // A negative number checks that the sign survives storage, since the registry and the file
    // both have to bring it back as an int.
    EXPECT_TRUE(app.WriteProfileInt(L"LayoutParams\\1", L"FullScreen", -1));
    EXPECT_TRUE(app.WriteProfileString(L"Section", L"Name", L"Ноктис value"));
    // Long enough that a reader with a small fixed buffer would cut the text short.
    const std::wstring longText(3000, L'x');
    EXPECT_TRUE(app.WriteProfileString(L"Section", L"Long", longText.c_str()));
    // Includes zero, which would end a string, and bytes on both sides of 0x80, where a signed
    // conversion would go wrong.
    const std::vector<BYTE> blob{0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    EXPECT_TRUE(app.WriteProfileBinary(L"Section", L"Blob", blob.data(), static_cast<UINT>(blob.size())));

    EXPECT_EQ(app.GetProfileInt(L"LayoutParams\\1", L"Version", 0), 3);
    EXPECT_EQ(app.GetProfileInt(L"LayoutParams\\1", L"FullScreen", 0), -1);
    EXPECT_EQ(app.GetProfileString(L"Section", L"Name"), L"Ноктис value");
    EXPECT_EQ(app.GetProfileString(L"Section", L"Long"), longText);
    std::vector<BYTE> read;
    ASSERT_TRUE(app.GetProfileBinary(L"Section", L"Blob", read));
    EXPECT_EQ(read, blob);

    // A null value removes one entry; the long text beside it has to stay.
    EXPECT_TRUE(app.WriteProfileString(L"Section", L"Name", nullptr)); // removes the entry
    EXPECT_EQ(app.GetProfileString(L"Section", L"Name", L"gone"), L"gone");
    EXPECT_EQ(app.GetProfileString(L"Section", L"Long"), longText);
    // A null entry name removes the whole section, while the value in the other section must still
    // read 3 at the end.
    EXPECT_TRUE(app.WriteProfileString(L"Section", nullptr, nullptr)); // removes the section
    EXPECT_EQ(app.GetProfileString(L"Section", L"Long", L"gone"), L"gone");
    EXPECT_EQ(app.GetProfileInt(L"LayoutParams\\1", L"Version", 0), 3);
}

// Looks at the storage directly instead of through the profile's own readers: after one write,
// exactly one of the two places may exist.
TEST_P(Profile, TheFormDecidesWhereValuesLive)
{
    ASSERT_TRUE(app.WriteProfileInt(L"Where", L"Value", 9));
    // Stays null when the open fails, so the close below runs only for a key that was really
    // opened.
    HKEY key = nullptr;
    const bool inRegistry = RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\AppFrameTestVendor\\Product\\Where", 0,
                                          KEY_READ, &key) == ERROR_SUCCESS;
    if (key)
        RegCloseKey(key);
    EXPECT_EQ(inRegistry, GetParam().registry);
    EXPECT_EQ(GetFileAttributesW(m_file.c_str()) != INVALID_FILE_ATTRIBUTES, !GetParam().registry);
    // The caller owns the key it gets and has to close it; in the file form the answer is null.
    HKEY section = app.GetSectionKey(L"Where");
    EXPECT_EQ(section != nullptr, GetParam().registry);
    if (section)
        RegCloseKey(section);
}

INSTANTIATE_TEST_SUITE_P(BothForms, Profile,
                         testing::Values(ProfileForm{"Registry", true}, ProfileForm{"File", false}),
                         [](const testing::TestParamInfo<ProfileForm>& info) { return std::string(info.param.name); });

// Setting a registry key switches the form and replaces the file name set before: "noctis.ini"
// gives way to the application name "Noctis".
TEST(ProfileNames, RegistryKeyMakesTheApplicationNameTheProfileName)
{
    AppFrame::WinApp app;
    EXPECT_NE(app.GetProfileName().find(L".ini"), std::wstring::npos); // beside the program by default
    app.SetProfileName(L"noctis.ini");
    app.SetAppName(L"Noctis");
    EXPECT_FALSE(app.UsesRegistry());
    app.SetRegistryKey(L"Vendor");
    EXPECT_TRUE(app.UsesRegistry());
    EXPECT_EQ(app.GetProfileName(), L"Noctis");
}
} // namespace
