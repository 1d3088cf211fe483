/*
 * Checks what the log writes: the form of the time stamp, the level words, whole lines under
 * concurrent writers and the escaping of control characters. The line tests keep a log_capture
 * alive, which takes over the log stream, and read back what the log functions wrote. The time and
 * escape tests need no stream and run tables of inputs through format_log_time and printable.
 */
#include "process/log.h"
#include "testing/log_capture.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace {

// std::tm counts years from 1900 and months from 0, so March 2015 is stored as 115 and 2.
std::tm time_of(int year, int month, int day, int h, int m, int s)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return t;
}

TEST(LogTime, SimpleTextForm)
{
    struct row
    {
        std::tm time;
        long micros;
        const char* text;
    };
    // The fraction is padded to six digits (4512 gives .004512) and dropped at zero; the year is
    // padded to four, so 987 gives 0987.
    const row rows[] = {
        {time_of(2015, 3, 4, 13, 7, 21), 4512, "2015-Mar-04 13:07:21.004512"},
        {time_of(2015, 3, 4, 13, 7, 21), 0, "2015-Mar-04 13:07:21"},
        {time_of(1999, 12, 31, 23, 59, 59), 999999, "1999-Dec-31 23:59:59.999999"},
        {time_of(2026, 1, 1, 0, 0, 0), 1, "2026-Jan-01 00:00:00.000001"},
        {time_of(987, 6, 9, 9, 5, 3), 500000, "0987-Jun-09 09:05:03.500000"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(format_log_time(r.time, r.micros), r.text);
}

TEST(LogLine, LevelWordsAndTextUnchanged)
{
    telebridge::testing::log_capture capture;
    log_info("plain");
    log_info(" Starting device manager");
    log_error("<UB> Clearing all calls...");
    const auto raw = capture.raw_lines();
    ASSERT_EQ(raw.size(), 3u);
    // The fraction is optional here because a line may be logged at exactly zero microseconds.
    const std::regex stamp(R"(\d{4}-[A-Z][a-z]{2}-\d{2} \d{2}:\d{2}:\d{2}(\.\d{6})?)");
    const std::pair<const char*, const char*> tails[] = {
        {" [info] ", "plain"}, {" [info] ", " Starting device manager"}, {" [error] ", "<UB> Clearing all calls..."}};
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto at = raw[i].find(tails[i].first);
        ASSERT_NE(at, std::string::npos) << raw[i];
        EXPECT_TRUE(std::regex_match(raw[i].substr(0, at), stamp)) << raw[i];
        EXPECT_EQ(raw[i].substr(at + std::string(tails[i].first).size()), tails[i].second);
    }
    EXPECT_NE(raw[1].find("[info]  Starting"), std::string::npos);
}

TEST(LogLine, LinesOfThreadsDoNotMix)
{
    telebridge::testing::log_capture capture;
    std::vector<std::thread> threads;
    // Each thread writes its own letter 40 times per line, so a mixed line shows by its length or
    // by a foreign letter. 4 threads with 200 lines each give the 800 expected below.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                log_info(std::string(40, static_cast<char>('a' + t)));
        });
    for (auto& t : threads)
        t.join();
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 800u);
    for (const auto& l : lines) {
        ASSERT_EQ(l.size(), std::string("[info] ").size() + 40) << l;
        // Position 7 is the first one after "[info] "; from there on each character must equal the
        // last.
        EXPECT_EQ(l.find_first_not_of(l.back(), 7), std::string::npos) << l;
    }
}

TEST(Printable, ControlCharactersAreWrittenAsEscapes)
{
    // The explicit length 5 keeps the zero byte and the x behind it. "\x9B" and "2K" are separate
    // literals because the hex escape would otherwise take in the 2.
    const std::pair<std::string, std::string> cases[] = {
        {"bob", "bob"},
        {"bob\n2015-Mar-04 13:07:21 [info] Call established", "bob\\x0A2015-Mar-04 13:07:21 [info] Call established"},
        {"a\rb\tc\x7f", "a\\x0Db\\x09c\\x7F"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\xD0\x91\xD0\xBE\xD1\x80", "\xD0\x91\xD0\xBE\xD1\x80"},
        // The control characters U+0080 to U+009F in UTF-8 (NEL breaks lines, CSI starts escapes).
        {"next\xC2\x85line", "next\\xC2\\x85line"},
        {"csi\xC2\x9B" "2K", "csi\\xC2\\x9B2K"},
        {"\xC2\xA0\xC2\xA9\xC2", "\xC2\xA0\xC2\xA9\xC2"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(printable(in), out);
}

}  // namespace
