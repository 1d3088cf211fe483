#include "process/service_process.h"

#include "calls/call_manager.h"
#include "process/log.h"

#include <librelay/relay.h>

#include <boost/asio/signal_set.hpp>

#include <clocale>
#include <csignal>
#include <locale>
#include <stdexcept>

namespace telebridge {
namespace {

// The runtime's Russian locale, held for the run. A C++ runtime that knows no named locale
// (MinGW's knows only "C") keeps the C runtime's setting and holds the classic locale instead
// of ending start-up.
std::locale russian_locale()
{
    const char* set = std::setlocale(LC_ALL, "Russian");
    if (!set)
        return std::locale::classic();
    const std::string name = set;
    try {
        std::locale held(name.c_str());
        std::setlocale(LC_ALL, name.c_str());
        return held;
    } catch (const std::runtime_error&) {
        return std::locale::classic();
    }
}

}  // namespace

process::process(process_parts parts) : parts_(std::move(parts)) {}

void process::main_routine()
{
    try {
        const std::locale held_locale = russian_locale();
        boost::asio::signal_set signals(loop_, SIGINT, SIGTERM);
        signals.async_wait([this](const boost::system::error_code& error, int) { on_signal(error); });

        auto who = librelay::identity::create(L"00000000-0000-0000-0000-000000000001", L"Telebridge Service", L"", L"",
                                              L"", librelay::Role::service);
        if (!librelay::init(who, parts_.port))
            throw std::runtime_error("A02");
        {
            auto devices = parts_.devices(loop_);
            {
                h323_iax2::subsystem calls(*devices, parts_.remote ? parts_.remote() : nullptr);
                devices->init();
                // The port bound is the one asked for (tests ask for any free one).
                librelay::add_peer(default_peer_address, librelay::bound_port());
                loop_.run();
            }
        }
        librelay::term();
    } catch (const std::exception& e) {
        log_error(std::string("Runtime error (") + e.what() + ")");
        // A failed start-up must not look like a normal end to whoever started the service.
        set_exit_code(1);
    }
}

void process::on_signal(const boost::system::error_code& error)
{
    if (!error)
        loop_.stop();
}

}  // namespace telebridge
