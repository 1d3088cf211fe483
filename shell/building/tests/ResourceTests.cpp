// What the resource descriptors give the command bars: image strips and icons (from the
// program's resources, or from files of the layouts folder), shortcuts and texts by id.
#include "BuildingSupport.h"

#include "building/LayoutFiles.h"
#include "descriptors/ResourceDescriptors.h"

#include "toolkit/ImageManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
using namespace BuildingTest;

// Writes one image resource whose ID elements follow the order of the pictures in the strip. An
// empty size leaves the attribute out altogether, which is a different input from an attribute
// with an empty value.
std::string Strip(int id, const char* size, const std::vector<int>& commands)
{
    std::string xml = "<Resource type=\"Image\" id=\"" + std::to_string(id) + "\"" +
                      (*size ? std::string(" size=\"") + size + "\"" : "") + "><Commands>";
    for (int command : commands)
        xml += "<ID>" + std::to_string(command) + "</ID>";
    return xml + "</Commands></Resource>";
}

// 21 slots with one 0 in the thirteenth place. The 0 uses up a picture without assigning it, so 20
// pictures are expected and the commands after it still get their own.
const std::vector<int> DefaultCommands = {200,   201,   202,   203,   204,   205,   206,   207,   208,   209,  210,
                                          211,   0,     32769, 32770, 32771, 32772, 32773, 32776, 32777, 32778};

// Only the resource stage of an activation: no bars are built and no reference shortcuts are
// taken. It stops at the first resource that fails.
int ApplyAll(HB_AppLayout& layout, CXTPCommandBars& bars, bool useFiles)
{
    for (HB_Resource_Descriptor* resource : layout.Resources)
        if (!resource->Apply(layout, &bars, nullptr, useFiles))
            return 0;
    return 1;
}

struct StripCase
{
    const char* what;
    int id;
    const char* size;
    // Given to the normal, large and popup sizes alike.
    SIZE options; // the size option it takes (set before activation)
    int width;    // the pictures' width
};

class ImageStrip : public ::testing::TestWithParam<StripCase>
{
};

// Applies one strip and looks up each command's picture at the expected width. The height must
// equal the width, so scaling keeps the pictures square.
TEST_P(ImageStrip, EachCommandTakesItsPictureAtTheOptionsSize)
{
    const StripCase& c = GetParam();
    auto layout = LayoutWith("", Strip(c.id, c.size, DefaultCommands));
    CXTPCommandBars bars;
    CXTPCommandBarsOptions& options = *bars.GetCommandBarsOptions();
    // With all three sizes equal, the expected width holds whichever of them the strip's size
    // attribute selects. The size has to be set before Apply, which reads it.
    options.szIcons = options.szLargeIcons = options.szPopupIcons = c.options;
    ASSERT_EQ(ApplyAll(*layout, bars, false), 1);
    CXTPImageManager* images = bars.GetImageManager();
    EXPECT_EQ(images->GetCount(), 20) << "the unused slot sets nothing";
    EXPECT_FALSE(images->Lookup(0));
    for (int command : DefaultCommands)
    {
        if (!command)
            continue;
        CXTPImageManagerIcon* icon = images->FindImage(static_cast<UINT>(command), c.width);
        ASSERT_NE(icon, nullptr) << command;
        EXPECT_EQ(icon->GetHeight(), c.width);
    }
    // The strip's pictures have alpha: a corner of the first (a bulb) is transparent.
    DIBSECTION section{};
    // Asking for a DIBSECTION also yields the pointer to the pixel memory, which the alpha check
    // reads directly.
    ASSERT_TRUE(GetObjectW(images->FindImage(200, c.width)->GetAlphaBitmap(), sizeof(section), &section));
    EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
    // The first pixel in memory is a corner in either row order, and the top byte of a 32-bit
    // pixel is its alpha.
    EXPECT_EQ(static_cast<const std::uint32_t*>(section.dsBm.bmBits)[0] >> 24, 0u);
    images->RemoveAll();
}

// Strip 105 is taken at 32 and again at 24, and strip 106 at 16 and again at 20, so the same
// source is checked both as it is and scaled.
INSTANTIATE_TEST_SUITE_P(Strips, ImageStrip,
                         ::testing::Values(StripCase{"the large strip at the large size", 105, "Large", {32, 32}, 32},
                                           StripCase{"a small strip at the small size", 106, "", {16, 16}, 16},
                                           StripCase{"the large strip scaled to 24", 105, "Large", {24, 24}, 24},
                                           StripCase{"a small strip at the popup size", 107, "Popup", {16, 16}, 16},
                                           StripCase{"a small strip scaled up", 106, "Small", {20, 20}, 20}));

TEST(ImageResource, AStripThatIsNotThereFailsTheApply)
{
    auto layout = LayoutWith("", Strip(999, "", {200}));
    CXTPCommandBars bars;
    EXPECT_EQ(ApplyAll(*layout, bars, false), 0);
}

// Files of the layouts folder beside the program, for a layout named with -l.
class LayoutsFolder : public ::testing::Test
{
protected:
    // Learns the folder by asking for the path of a made-up file and cutting it at the last
    // backslash. The result of creating the folder is ignored, because it may already exist.
    void SetUp() override
    {
        wchar_t path[MAX_PATH];
        ASSERT_TRUE(Harbor_Base::LayoutFilePath(0, L"x", path));
        folder = path;
        folder.resize(folder.rfind(L'\\'));
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    // The files go first, since RemoveDirectoryW removes only an empty folder. One that holds
    // anything else stays.
    void TearDown() override
    {
        for (const std::wstring& file : files)
            DeleteFileW(file.c_str());
        RemoveDirectoryW(folder.c_str());
    }
    void Write(const std::wstring& name, const void* data, size_t size)
    {
        const std::wstring path = folder + L"\\" + name;
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
        CloseHandle(file);
        // Noted for TearDown, which deletes only the files listed here.
        files.push_back(path);
    }
    // Takes the bytes of a PNG resource in the test program itself and writes them out unchanged,
    // so a file strip can be compared with a known one.
    void CopyResourceStrip(int resource, const std::wstring& name)
    {
        HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(resource), L"PNG");
        ASSERT_NE(found, nullptr);
        Write(name, LockResource(LoadResource(nullptr, found)), SizeofResource(nullptr, found));
    }
    std::wstring folder;
    std::vector<std::wstring> files;
};

TEST_F(LayoutsFolder, TheNamedPathIsTheProgramsFolderWithTheLayoutsFolderAndTheFile)
{
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(Harbor_Base::LayoutFilePath(105, L"png", path));
    const std::wstring text = path;
    // 16 is the length of the expected ending: 8 characters for the folder part and 8 for the file
    // part, each with its backslash.
    EXPECT_EQ(text.substr(text.size() - 16), L"\\layouts\\105.png");
    EXPECT_EQ(text.substr(0, folder.size()), folder);
}

// The id 777 exists only as a file, so success with files and failure without them show which
// source was read.
TEST_F(LayoutsFolder, WithFilesTheStripComesFromTheFileAndAMissingFileFails)
{
    CopyResourceStrip(106, L"777.png");
    auto layout = LayoutWith("", Strip(777, "", DefaultCommands) + Strip(778, "", {200}));
    CXTPCommandBars bars;
    EXPECT_EQ(layout->Resources[0]->Apply(*layout, &bars, nullptr, true), 1);
    // 32778 is the last command of the strip, so finding it shows that the file was read to its
    // end.
    EXPECT_NE(bars.GetImageManager()->FindImage(32778, 16), nullptr);
    EXPECT_EQ(layout->Resources[1]->Apply(*layout, &bars, nullptr, true), 0) << "no 778.png";
    // Without -l the same id is the program's resource, which it does not have.
    EXPECT_EQ(layout->Resources[0]->Apply(*layout, &bars, nullptr, false), 0);
    bars.GetImageManager()->RemoveAll();
}

TEST_F(LayoutsFolder, IconsComeFromIcoFilesWithFilesAndFromIconResourcesWithout)
{
    std::ifstream source(HB_TEST_ICON, std::ios::binary);
    const std::string icon((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(icon.empty());
    Write(L"300.ico", icon.data(), icon.size());
    auto layout = LayoutWith("", R"(<Resource type="Icon" id="300" cmdID="5000"><Size>Small</Size><Size>Large</Size></Resource>
                                   <Resource type="Icon" id="301" cmdID="5001" />
                                   <Resource type="Icon" id="302" cmdID="5002"><Size>Small</Size></Resource>)");
    // Each pass has command bars of its own, so pictures loaded from files cannot satisfy the pass
    // that reads resources.
    for (bool useFiles : {true, false})
    {
        SCOPED_TRACE(useFiles ? "files" : "resources");
        CXTPCommandBars bars;
        CXTPImageManager* images = bars.GetImageManager();
        EXPECT_EQ(layout->Resources[0]->Apply(*layout, &bars, nullptr, useFiles), 1);
        // One icon resource supplies several sizes: Small is found at width 16 and Large at width
        // 32, both under command 5000.
        EXPECT_NE(images->FindImage(5000, 16), nullptr);
        EXPECT_NE(images->FindImage(5000, 32), nullptr);
        // Icon 301 has no file either, yet Apply succeeds: without a Size element nothing is
        // loaded. Icon 302 names a size, and its missing source then counts as a failure.
        EXPECT_EQ(layout->Resources[1]->Apply(*layout, &bars, nullptr, useFiles), 1) << "no sizes: nothing to do";
        EXPECT_FALSE(images->Lookup(5001));
        EXPECT_EQ(layout->Resources[2]->Apply(*layout, &bars, nullptr, useFiles), 0) << "no icon 302";
        images->RemoveAll();
    }
}

// A text and the table entry it must become. A key of 0 marks a text that must add no entry.
struct AccelCase
{
    const char* shortcut;
    // Holds the modifiers only; the test adds FVIRTKEY to each expected value.
    BYTE virt;
    WORD key;
};

class Shortcut : public ::testing::TestWithParam<AccelCase>
{
};

TEST_P(Shortcut, TheTextBecomesTheKeyOfTheCommand)
{
    const AccelCase& c = GetParam();
    auto layout = LayoutWith("", std::string("<Resource type=\"Accel\" id=\"200\" shortcut=\"") + c.shortcut + "\" />");
    CXTPCommandBars bars;
    ASSERT_EQ(ApplyAll(*layout, bars, false), 1) << "accelerators never fail";
    const CXTPShortcutManagerAccelTable* table = bars.GetShortcutManager()->GetDefaultAccelerator();
    if (!c.key)
    {
        // An unreadable shortcut is not an error: Apply has already answered 1, and only the empty
        // table shows that the text was dropped.
        EXPECT_EQ(table->GetCount(), 0) << "a text the kit does not understand adds nothing";
        return;
    }
    ASSERT_EQ(table->GetCount(), 1);
    EXPECT_EQ(table->GetAt(0).fVirt, c.virt | FVIRTKEY);
    EXPECT_EQ(table->GetAt(0).key, c.key);
    EXPECT_EQ(table->GetAt(0).cmd, 200);
    // Written back in the same notation.
    ACCEL parsed{};
    // Formats the entry and parses the result, then compares entries and not texts, because the
    // spelling may differ: "shift+del" need not come back in lower case.
    ASSERT_TRUE(CXTPShortcutManager::ParseShortcut(CXTPShortcutManager::FormatShortcut(table->GetAt(0)).c_str(), parsed));
    EXPECT_EQ(parsed.key, c.key);
    EXPECT_EQ(parsed.fVirt, c.virt | FVIRTKEY);
}

// The plus sign is both separator and key: "Ctrl++" ends in the key itself, while "Ctrl+" has no
// key and is dropped. "Hyper+Q" is refused as a whole and does not shrink to a plain Q.
INSTANTIATE_TEST_SUITE_P(Texts, Shortcut,
                         ::testing::Values(AccelCase{"Ctrl+1", FCONTROL, '1'}, AccelCase{"Ctrl+M", FCONTROL, 'M'},
                                           AccelCase{"Ctrl+Alt+S", FCONTROL | FALT, 'S'},
                                           AccelCase{"Ctrl+Shift+F4", FCONTROL | FSHIFT, VK_F4},
                                           AccelCase{"F11", 0, VK_F11}, AccelCase{"Alt+X", FALT, 'X'},
                                           AccelCase{"Alt+Left Arrow", FALT, VK_LEFT}, AccelCase{"shift+del", FSHIFT, VK_DELETE},
                                           AccelCase{"Ctrl++", FCONTROL, VK_OEM_PLUS}, AccelCase{"Num 5", 0, VK_NUMPAD5},
                                           AccelCase{"Hyper+Q", 0, 0}, AccelCase{"Ctrl+", 0, 0}, AccelCase{"", 0, 0}));

TEST(Shortcuts, SeveralKeysForOneCommandAndTheReferenceCopyToResetTo)
{
    auto layout = LayoutWith("", R"(<Resource type="Accel" id="200" shortcut="Ctrl+1" />
                                   <Resource type="Accel" id="200" shortcut="F2" />
                                   <Resource type="Accel" id="201" shortcut="Ctrl+2" />)");
    CXTPCommandBars bars;
    ASSERT_EQ(ApplyAll(*layout, bars, false), 1);
    CXTPShortcutManager* shortcuts = bars.GetShortcutManager();
    // Both keys are kept for the one command, in the order in which the resources were applied.
    EXPECT_EQ(shortcuts->FindShortcuts(200), (std::vector<std::wstring>{L"Ctrl+1", L"F2"}));
    // No reference copy exists until it is asked for, so it has to be created before the table is
    // changed and Reset is used.
    EXPECT_EQ(shortcuts->GetOriginalAccelerator(), nullptr);
    shortcuts->CreateOriginalAccelTable();
    // Changes only the default table. The reference copy keeps both keys of command 200, and Reset
    // brings them back.
    shortcuts->GetDefaultAccelerator()->RemoveCommand(200);
    EXPECT_TRUE(shortcuts->FindShortcuts(200).empty());
    shortcuts->Reset();
    EXPECT_EQ(shortcuts->FindShortcuts(200).size(), 2u);
    shortcuts->RemoveAll();
    EXPECT_EQ(shortcuts->GetDefaultAccelerator()->GetCount(), 0);
    // RemoveAll empties the reference copy but keeps the table object, so it can still be read
    // here.
    EXPECT_EQ(shortcuts->GetOriginalAccelerator()->GetCount(), 0);
}

TEST(StringResource, TextsByIdAndASecondOfTheSameIdFails)
{
    auto layout = LayoutWith("", R"(<Resource type="String" id="5" text="первый" />
                                   <Resource type="String" id="6" text="второй" />
                                   <Resource type="String" id="5" text="снова" />)");
    CXTPCommandBars bars;
    EXPECT_EQ(layout->Resources[0]->Apply(*layout, &bars, nullptr, false), 1);
    EXPECT_EQ(layout->Resources[1]->Apply(*layout, &bars, nullptr, false), 1);
    EXPECT_EQ(layout->Resources[2]->Apply(*layout, &bars, nullptr, false), 0);
    ASSERT_EQ(layout->StringsById.size(), 2u);
    // The refused third resource has not replaced the first text under id 5.
    EXPECT_EQ(layout->StringsById.at(5)->text, L"первый");
    // Needed before the activation: with the old entries present it would already fail at the
    // first resource, not at the repeated id.
    layout->StringsById.clear();
    EXPECT_EQ(Activate(*layout, bars), 0) << "the activation stops at the second";
    // A failed activation does not undo itself: the texts with ids 5 and 6 stay until someone
    // clears them.
    EXPECT_EQ(layout->StringsById.size(), 2u);
}
} // namespace
