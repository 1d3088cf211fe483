#include "librelay/client.h"
#include "librelay/relay.h"

#include <utility>  // boost 1.74 asio uses std::exchange without it under C++20
#include <boost/asio.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace librelay;
using namespace std::chrono_literals;

namespace {

struct ServerTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(init(identity::create(L"id", L"Test", L"", L"", L"", Role::service), 0));
        party = variable::introduce(L"Test/Party", make_value(L""), 1, 1);
        status = variable::introduce(L"Test/Status", make_value(false), 1, 3);
        vendor = variable::introduce(L"Test/Vendor", make_value(L"v"), 1, 2);
        hidden = variable::introduce(L"Test/Hidden", make_value(0), 0, 1);
        // Introductions are told to watchers on the signal thread: let them pass before a test
        // watches, so that they cannot arrive among the notices it expects.
        drain_signals();
        ASSERT_TRUE(c.connect(bound_port()));
    }
    void TearDown() override
    {
        for (auto n : {L"Test/Party", L"Test/Status", L"Test/Vendor", L"Test/Hidden"})
            variable::eliminate(n);
        term();
    }
    std::shared_ptr<variable> party, status, vendor, hidden;
    client c;
};

TEST_F(ServerTest, InitTwiceIsRefused)
{
    EXPECT_FALSE(init(identity::create(L"id", L"Test", L"", L"", L"", Role::service), 0));
    EXPECT_NE(bound_port(), 0);
}

TEST_F(ServerTest, SecondServerOnTheSamePortFailsAndTermStops)
{
    const auto port = bound_port();
    term();
    EXPECT_FALSE(term());
    ASSERT_TRUE(init(identity::create(L"id", L"Test", L"", L"", L"", Role::service), port));
    EXPECT_EQ(bound_port(), port);
}

TEST_F(ServerTest, GetSetAndWatch)
{
    EXPECT_EQ(c.request("GET Test/Vendor"), "VALUE Test/Vendor text v");
    EXPECT_EQ(c.request("WATCH Test/Party"), "OK");
    EXPECT_EQ(c.request("SET Test/Party text bob smith"), "OK");
    EXPECT_EQ(*text_of(party->get_value()), L"bob smith");
    EXPECT_EQ(c.next_notice(5s), "CHANGED Test/Party text bob smith");
    // Other kinds may be written; the owner decides what they mean.
    EXPECT_EQ(c.request("SET Test/Party i32 7"), "OK");
    EXPECT_EQ(c.next_notice(5s), "CHANGED Test/Party i32 7");
    status->set_value(make_value(true));
    EXPECT_EQ(c.request("GET Test/Status"), "VALUE Test/Status bool true");
    variable::eliminate(L"Test/Party");
    EXPECT_EQ(c.next_notice(5s), "GONE Test/Party");
}

// A watch outlives the variable; a private one of the same name must stay unseen.
TEST_F(ServerTest, WatchShowsNothingOfAPrivateVariableOfTheSameName)
{
    EXPECT_EQ(c.request("WATCH Test/Party"), "OK");
    variable::eliminate(L"Test/Party");
    EXPECT_EQ(c.next_notice(5s), "GONE Test/Party");
    party = variable::introduce(L"Test/Party", make_value(L"secret"), 0, 1);
    ASSERT_TRUE(party);
    party->set_value(make_value(L"more secret"));
    variable::eliminate(L"Test/Party");
    drain_signals();
    EXPECT_EQ(c.request("GET Test/Party"), "ERR unknown variable");
    EXPECT_EQ(c.next_notice(200ms), std::nullopt);
}

TEST_F(ServerTest, BadRequestsAreAnsweredWithAnErrorAndChangeNothing)
{
    const std::pair<std::string, std::string> cases[] = {
        {"FROB Test/Party", "ERR unknown verb"},
        {"get Test/Party", "ERR unknown verb"},
        {"", "ERR unknown verb"},
        {"GET", "ERR missing name"},
        {"GET Test/Nothing", "ERR unknown variable"},
        {"GET Test/Hidden", "ERR unknown variable"},
        {"SET Test/Hidden i32 1", "ERR unknown variable"},
        {"SET Test/Party", "ERR missing kind"},
        {"SET Test/Party float 1", "ERR bad value"},
        {"SET Test/Party bool maybe", "ERR bad value"},
        {"SET Test/Party text bad\\q", "ERR bad value"},
        {"SET Test/Status bool true", "ERR read-only variable"},
        {"SET Test/Vendor text x", "ERR read-only variable"},
        {"SET Test/Party text " + std::string(5000, 'a'), "ERR line too long"},
    };
    for (const auto& [line, reply] : cases)
        EXPECT_EQ(c.request(line), reply) << line;
    // The session goes on after an over-long line.
    EXPECT_EQ(c.request("GET Test/Party"), "VALUE Test/Party text ");
    EXPECT_EQ(*status->get_value(), value_variant(false));
    EXPECT_EQ(*vendor->get_value(), value_variant(std::wstring(L"v")));
    EXPECT_EQ(*hidden->get_value(), value_variant(0));
}

// Answers that a client does not read must not pile up in the server without end.
TEST_F(ServerTest, AClientThatDoesNotReadItsAnswersIsDropped)
{
    auto big = variable::introduce(L"Test/Big", make_value(std::wstring(4000, L'a')), 1, 2);
    namespace asio = boost::asio;
    asio::io_context io;
    asio::ip::tcp::socket s(io);
    s.open(asio::ip::tcp::v4());
    // A small window keeps the answers in the server rather than in this side's buffers.
    s.set_option(asio::socket_base::receive_buffer_size(16384));
    s.connect({asio::ip::address_v4::loopback(), bound_port()});
    const int requests = 10000;  // some 40 MB of answers
    std::string burst;
    for (int i = 0; i < 100; ++i)
        burst += "GET Test/Big\n";
    boost::system::error_code ec;
    for (int i = 0; i < requests / 100 && !ec; ++i)
        asio::write(s, asio::buffer(burst), ec);
    int answers = 0;
    std::array<char, 65536> chunk;
    while (!ec && answers < requests) {
        const auto n = s.read_some(asio::buffer(chunk), ec);
        answers += static_cast<int>(std::count(chunk.begin(), chunk.begin() + n, '\n'));
    }
    EXPECT_TRUE(ec) << "all " << answers << " answers were kept for the client";
    EXPECT_LT(answers, requests);
    // The server goes on serving the others.
    EXPECT_EQ(c.request("GET Test/Vendor"), "VALUE Test/Vendor text v");
    variable::eliminate(L"Test/Big");
}

TEST(Peers, AddPeerRecordsDottedQuadAddressesOnly)
{
    EXPECT_TRUE(add_peer("127.0.0.1", 8888));
    EXPECT_FALSE(add_peer("localhost", 8888));
    EXPECT_FALSE(add_peer("127.0.0.1", 0));
    ASSERT_EQ(peers().size(), 1u);
    EXPECT_EQ(peers()[0].address, "127.0.0.1");
    EXPECT_EQ(peers()[0].port, 8888);
}

}  // namespace
