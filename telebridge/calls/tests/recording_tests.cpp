// Recordings on the real file system.

#include "call_fixture.h"

#include "../../../platform/voip/tests/wav_file.h"

#include <windows.h>

#include <filesystem>
#include <fstream>

using namespace calls_test;
using namespace std::chrono_literals;

namespace {

// Creates a small file in the temporary folder and returns its path. The stream is a temporary
// object, so the file is closed again before the function returns and can be deleted.
std::wstring temp_file(const wchar_t* name)
{
    const auto p = (std::filesystem::temp_directory_path() / name).wstring();
    std::ofstream(std::filesystem::path(p)) << "x";
    return p;
}

// Opens the file the way a reader that does not allow deletion does.
HANDLE hold_open(const std::wstring& path)
{
    // Without FILE_SHARE_DELETE in the sharing mode, Windows refuses to delete the file while this
    // handle is open. Sharing for writing is allowed, so a recording still being written can be
    // opened too.
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

TEST(RecordingList, OpenFileIsKeptClosedOneRemovedMissingOneDropped)
{
    h323_iax2::recording_list list;
    const auto open = temp_file(L"tb-rec-open.wav"), closed = temp_file(L"tb-rec-closed.wav");
    // Only the path is built; the file is never created.
    const auto missing = (std::filesystem::temp_directory_path() / L"tb-rec-missing.wav").wstring();
    HANDLE h = hold_open(open);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    list.add(open);
    list.add(missing);
    list.add(closed);
    // The missing file has left the list before any explicit cleanup.
    EXPECT_EQ(list.paths(), (std::vector<std::wstring>{open, closed}));
    // Cleanup deletes what it can and keeps the path of a file it could not delete, so that a
    // later cleanup tries again. The second call below succeeds because the handle is closed by
    // then.
    list.cleanup();
    EXPECT_EQ(list.paths(), std::vector<std::wstring>{open});
    EXPECT_TRUE(std::filesystem::exists(open));
    EXPECT_FALSE(std::filesystem::exists(closed));
    CloseHandle(h);
    list.cleanup();
    EXPECT_TRUE(list.paths().empty());
    EXPECT_FALSE(std::filesystem::exists(open));
}

TEST(RecordingList, DestructionPurges)
{
    const auto path = temp_file(L"tb-rec-last.wav");
    {
        // The inner scope destroys the list before the check.
        h323_iax2::recording_list list;
        list.add(path);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

using CallRecording = CallFixture;

TEST_F(CallRecording, EstablishedCallIsRecordedIntoATemporaryWavFile)
{
    // The two sides of the call get different constant samples, so a recording that mixes both
    // holds 40 + 2 = 42 throughout. A missing side would show as 40 or 2.
    sound->set_recorded_sample(40);
    remote->set_audio_sample(2);
    write_party(L"alice");
    const std::filesystem::path path = read(L"Filename");
    // Appending an empty name ends both paths with a separator, so they compare equal whether or
    // not the system's path had one.
    EXPECT_EQ((path.parent_path() / L"").wstring(), (std::filesystem::temp_directory_path() / L"").wstring());
    EXPECT_EQ(path.extension(), ".wav");
    const std::wstring stem = path.stem().wstring();
    // Four groups of four hexadecimal digits joined by three dashes make 4 * 4 + 3 = 19
    // characters. The dashes stand at indexes 4, 9 and 14, where i % 5 is 4.
    ASSERT_EQ(stem.size(), 19u);
    for (std::size_t i = 0; i < stem.size(); ++i)
        EXPECT_TRUE(i % 5 == 4 ? stem[i] == L'-' : std::iswxdigit(stem[i])) << i;
    EXPECT_EQ(mgr->recordings().paths(), std::vector<std::wstring>{path.wstring()});

    // A program that reads the recording keeps it alive past the end of the call.
    HANDLE reader = hold_open(path.wstring());
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    std::this_thread::sleep_for(200ms);
    write_party(L"");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(mgr->recordings().paths(), std::vector<std::wstring>{path.wstring()});
    const auto wav = voip::testing::wav_file::read(path.wstring());
    EXPECT_TRUE(wav.consistent());
    // Sound is written in blocks of 160 samples. The 200 ms above must yield at least five of
    // them, 800 samples, and no partial block.
    EXPECT_GE(wav.samples.size(), 160u * 5);
    EXPECT_EQ(wav.samples.size() % 160, 0u);
    EXPECT_EQ(std::count(wav.samples.begin(), wav.samples.end(), 42), static_cast<long>(wav.samples.size()));
    CloseHandle(reader);

    // The next call purges it.
    write_party(L"bob");
    EXPECT_FALSE(std::filesystem::exists(path));
    // The one path left belongs to bob's call.
    EXPECT_EQ(mgr->recordings().paths().size(), 1u);
}

TEST_F(CallRecording, RecordingThatCannotStartLeavesFilenameEmptyButIsListed)
{
    const auto old_tmp = _wgetenv(L"TMP") ? std::wstring(_wgetenv(L"TMP")) : std::wstring();
    const auto old_temp = _wgetenv(L"TEMP") ? std::wstring(_wgetenv(L"TEMP")) : std::wstring();
    // Read before the variables change, since it depends on them.
    const auto base = std::filesystem::temp_directory_path();
    // A folder that does not exist, and one whose name the system refuses as too long (the
    // recording must not fall back to the current folder then).
    const std::wstring folders[] = {(base / L"tb-no-such-dir").wstring(), (base / std::wstring(300, L'x')).wstring()};
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.size());
        make_manager();
        // Both variables are replaced because Windows falls back from TMP to TEMP when it looks
        // for the temporary folder. They are restored right after the call is made.
        SetEnvironmentVariableW(L"TMP", folder.c_str());
        SetEnvironmentVariableW(L"TEMP", folder.c_str());
        write_party(L"alice");
        SetEnvironmentVariableW(L"TMP", old_tmp.c_str());
        SetEnvironmentVariableW(L"TEMP", old_temp.c_str());
        // A failed recording does not bring the call down: the token is published as usual and
        // only the file name stays empty.
        EXPECT_EQ(read(L"CallToken"), L"call-1");
        EXPECT_EQ(read(L"Filename"), L"");
        EXPECT_EQ(mgr->recordings().paths().size(), 1u);
        write_party(L"");
        EXPECT_TRUE(mgr->recordings().paths().empty());
    }
}

}  // namespace
