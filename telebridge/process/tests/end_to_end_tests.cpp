// telebridge.exe as other programs see it: started, ordered through the loopback port, stopped
// with Ctrl+C.

#include <librelay/client.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <utility>
#include <boost/asio.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr unsigned short service_port = 8888;

// Turns an absolute Unix path into the form Wine knows it by, e.g. /opt/a.exe into Z:\opt\a.exe.
// Bytes are widened one by one, so the path should be plain ASCII.
std::wstring windows_path(const std::string& unix_path)
{
    std::wstring out = L"Z:";
    for (char c : unix_path)
        out += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return out;
}

// Whether the port can be bound now; another copy of the service (another build on this
// machine) may hold it for a while.
bool port_free()
{
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor a(io);
    boost::system::error_code ec;
    a.open(boost::asio::ip::tcp::v4(), ec);
    // Exclusive use makes the bind fail while another socket holds the port. The acceptor closes
    // on return, so a successful probe leaves the port to the service.
    a.set_option(boost::asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>(true), ec);
    a.bind({boost::asio::ip::address_v4::loopback(), service_port}, ec);
    return !ec;
}

// Tries 1200 times with 100 ms between, so it gives up after about two minutes.
bool wait_for_free_port()
{
    for (int i = 0; i < 1200; ++i) {
        if (port_free())
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

class service
{
public:
    service()
    {
        log_path_ = (std::filesystem::temp_directory_path() / L"telebridge-e2e.log").wstring();
        // The handle must be inheritable to reach the child as its output, and the share flags let
        // lines() open the file while the child writes. CREATE_ALWAYS empties a file left by an
        // earlier run.
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        HANDLE out = CreateFileW(log_path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 &sa, CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = out;
        si.hStdError = out;
        // The quotes keep a path with blanks in one piece. CreateProcessW may write to the command
        // line, so it gets a modifiable string.
        std::wstring cmd = L"\"" + windows_path(TELEBRIDGE_EXE) + L"\"";
        // A console of its own, so that Ctrl+C can be sent to it alone.
        started_ = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                                  &si, &pi_);
        CloseHandle(out);
    }
    // A wait of 0 ms only asks whether the program still runs, as after a failed assertion. The
    // second wait lets it end before its log file is deleted.
    ~service()
    {
        if (started_ && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(pi_.hProcess, 99);
        if (started_) {
            WaitForSingleObject(pi_.hProcess, 5000);
            CloseHandle(pi_.hProcess);
            CloseHandle(pi_.hThread);
        }
        DeleteFileW(log_path_.c_str());
    }
    bool started() const { return started_; }

    // A process can have just one console, so this one leaves its own before joining the child's.
    // The event reaches all processes on that console, so this one first sets itself to ignore
    // Ctrl+C. That setting stays on and passes to children started later.
    void press_ctrl_c()
    {
        FreeConsole();
        ASSERT_TRUE(AttachConsole(pi_.dwProcessId));
        SetConsoleCtrlHandler(nullptr, TRUE);
        EXPECT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
        FreeConsole();
    }
    // The exit code, or nothing while it still runs after the time.
    std::optional<DWORD> wait_exit(DWORD ms)
    {
        if (WaitForSingleObject(pi_.hProcess, ms) != WAIT_OBJECT_0)
            return std::nullopt;
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }

    // Log lines without their time stamps.
    std::vector<std::string> lines() const
    {
        std::ifstream in{std::filesystem::path(log_path_)};
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // The time stamp holds no " [", so the first one found starts the level: "13:07:21
            // [info] x" gives "[info] x". Lines without it are dropped.
            const auto at = line.find(" [");
            if (at != std::string::npos)
                out.push_back(line.substr(at + 1));
        }
        return out;
    }
    // Reads the file afresh every 20 ms and compares whole lines, so a half-written line matches
    // only once complete. A line logged before the call counts too.
    bool wait_for_line(const std::string& line, std::chrono::milliseconds timeout = 10s) const
    {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            const auto l = lines();
            if (std::find(l.begin(), l.end(), line) != l.end())
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

private:
    std::wstring log_path_;
    PROCESS_INFORMATION pi_{};
    bool started_ = false;
};

std::vector<std::string> after(const std::vector<std::string>& lines, const std::string& first)
{
    auto it = std::find(lines.begin(), lines.end(), first);
    return {it, lines.end()};
}

TEST(EndToEnd, PartyOrdersACallThatEndsAndCtrlCStopsTheService)
{
    ASSERT_TRUE(wait_for_free_port());
    service s;
    ASSERT_TRUE(s.started());
    librelay::client c;
    ASSERT_TRUE(c.connect(service_port, 20s));
    // The second blank belongs to the text, which itself starts with one.
    ASSERT_TRUE(s.wait_for_line("[info]  VoIP subsystem initialized"));
    ASSERT_TRUE(s.wait_for_line("[info]  Audio subsystem initialized"));  // device lists written

    EXPECT_EQ(c.request("GET H323/Party"), "VALUE H323/Party text ");
    EXPECT_EQ(c.request("WATCH H323/Party"), "OK");
    EXPECT_EQ(c.request("SET CallToken text forged"), "ERR read-only variable");
    EXPECT_EQ(c.request("SET Filename text C:\\\\x"), "ERR read-only variable");

    EXPECT_EQ(c.request("SET H323/Party text bob"), "OK");
    EXPECT_EQ(c.next_notice(5s), "CHANGED H323/Party text bob");
    // This is the call's last line, so once it is there the comparison below sees the complete
    // sequence.
    ASSERT_TRUE(s.wait_for_line("[info] Call terminated <call-1>. Code 6"));
    EXPECT_EQ(after(s.lines(), "[info] Trying to make a call with bob"),
              (std::vector<std::string>{"[info] Trying to make a call with bob",
                                        "[error] No H.323 stack: the call to bob is not placed",
                                        "[info] Call terminated <call-1>. Code 6"}));
    EXPECT_EQ(c.request("GET H323/Party"), "VALUE H323/Party text bob");
    EXPECT_EQ(c.request("GET CallToken"), "VALUE CallToken text ");
    EXPECT_EQ(c.request("GET Filename"), "VALUE Filename text ");

    // An empty party asks to cancel, and no call is running by now. The answer is still OK: the
    // variable takes the value, and the objection shows only in the log.
    EXPECT_EQ(c.request("SET H323/Party text "), "OK");
    EXPECT_TRUE(s.wait_for_line("[error] <UB> Trying to cancel a call, that was not started."));
    EXPECT_EQ(c.request("SET H323/Party u32 3"), "OK");
    EXPECT_TRUE(s.wait_for_line("[error] <UB> Incorrect value type!"));
    // The request carries a backslash and an n, which arrive as a line break; the log has to show
    // it as \x0A within one line.
    EXPECT_EQ(c.request("SET H323/Party text mallory\\n[info] forged"), "OK");
    EXPECT_TRUE(s.wait_for_line("[info] Trying to make a call with mallory\\x0A[info] forged"));
    for (const auto& line : s.lines())
        EXPECT_NE(line, "[info] forged");

    s.press_ctrl_c();
    const auto code = s.wait_exit(15000);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
    // The main routine destroys the device manager after the call subsystem, so its line comes
    // last.
    EXPECT_EQ(s.lines().back(), "[info] Device manager stopped");
    // The variables went with the service, and so did the server.
    librelay::client late;
    EXPECT_FALSE(late.connect(service_port, 500ms));
    EXPECT_TRUE(port_free());
}

// The test's own acceptor holds the port, so the library's init is refused before the device
// factory is called. The error is therefore the only line, with no "Device manager stopped" after
// it.
TEST(EndToEnd, TakenPortEndsStartUpWithA02AndAFailureCode)
{
    ASSERT_TRUE(wait_for_free_port());
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor taken(io, {boost::asio::ip::address_v4::loopback(), service_port});
    service s;
    ASSERT_TRUE(s.started());
    const auto code = s.wait_exit(15000);
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 1u);
    EXPECT_EQ(s.lines(), std::vector<std::string>{"[error] Runtime error (A02)"});
}

}  // namespace
