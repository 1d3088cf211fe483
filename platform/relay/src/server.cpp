// init/term, peers and the loopback server that serves visible variables to other programs.

#include "librelay/relay.h"
#include "protocol.h"
#include "registry.h"

#include <utility>  // boost 1.74 asio uses std::exchange without it under C++20
#include <boost/asio.hpp>

#include <array>
#include <deque>
#include <set>

namespace librelay {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// One client's connection. All its work runs on the server's loop thread, so it needs no lock.
// Each pending operation holds a shared pointer to the session, which keeps its buffers alive even
// after the server has let go of it.
class session : public std::enable_shared_from_this<session>
{
public:
    session(tcp::socket socket, std::set<std::shared_ptr<session>>& all) : socket_(std::move(socket)), all_(all) {}

    // Answers and notices waiting for a client that does not read them are bounded: past this,
    // the client is dropped rather than let the service's memory grow.
    static constexpr std::size_t max_queued_bytes = 1 << 20;

    void start() { read(); }
    void close()
    {
        boost::system::error_code ignored;
        socket_.close(ignored);
    }

    void variable_event(const std::wstring& name, const shared_value& v)
    {
        // The name stays watched after GONE, so a later variable of the same name is reported
        // again.
        if (!watches_.names.count(name))
            return;
        send(v ? detail::changed_line(name, *v) : detail::gone_line(name));
    }

private:
    void read()
    {
        // One read is pending at a time, and the next starts after the chunk has been used up, so
        // chunk_ is never overwritten while it is being split.
        socket_.async_read_some(asio::buffer(chunk_), [self = shared_from_this()](auto ec, std::size_t n) {
            if (ec) {
                self->all_.erase(self);
                return;
            }
            self->take(n);
            if (self->socket_.is_open())
                self->read();
            else
                self->all_.erase(self);  // dropped while answering
        });
    }

    // Splits the bytes into lines; an over-long line is answered once and skipped to its end.
    void take(std::size_t n)
    {
        // Sending an answer may close the socket; the remaining requests of the chunk are then not
        // carried out.
        for (std::size_t i = 0; i < n && socket_.is_open(); ++i) {
            const char c = chunk_[i];
            if (c == '\n') {
                if (overflow_)
                    send(detail::too_long_line());
                else
                    send(detail::answer_request(line_, watches_));
                line_.clear();
                overflow_ = false;
            } else if (!overflow_) {
                line_ += c;
                // A line of 4096 bytes still passes. The 4097th byte empties the buffer, and what
                // follows up to the line end is not stored, so a client cannot make it grow.
                if (line_.size() > detail::max_line_length) {
                    overflow_ = true;
                    line_.clear();
                }
            }
        }
    }

    void send(std::string line)
    {
        if (!socket_.is_open())
            return;
        // Counts the line end added below, so that the amount matches what write takes off again:
        // "OK" adds 3 and its sent string has size 3.
        queued_bytes_ += line.size() + 1;
        if (queued_bytes_ > max_queued_bytes) {
            close();
            return;
        }
        outgoing_.push_back(std::move(line) + "\n");
        // One entry means that no write is under way. Otherwise the running write's handler goes
        // on to the new line, as two overlapping writes could mix their bytes.
        if (outgoing_.size() == 1)
            write();
    }

    void write()
    {
        // The buffer points into the front string, which therefore stays queued until the handler
        // runs. Adding to the end of a deque does not move it.
        asio::async_write(socket_, asio::buffer(outgoing_.front()), [self = shared_from_this()](auto ec, std::size_t) {
            if (ec)
                return;
            self->queued_bytes_ -= self->outgoing_.front().size();
            self->outgoing_.pop_front();
            if (!self->outgoing_.empty())
                self->write();
        });
    }

    tcp::socket socket_;
    std::set<std::shared_ptr<session>>& all_;
    std::array<char, 1024> chunk_{};
    std::string line_;
    bool overflow_ = false;
    detail::session_watches watches_;
    std::deque<std::string> outgoing_;
    std::size_t queued_bytes_ = 0;
};

// Owns the listening socket, the sessions and the one thread that runs them. Other threads reach
// the sessions by posting to the loop.
class server
{
public:
    explicit server(unsigned short port) : acceptor_(io_)
    {
        const tcp::endpoint at(asio::ip::address_v4::loopback(), port);
        acceptor_.open(at.protocol());
        // Without exclusive use another program could bind the same port on Windows.
        acceptor_.set_option(asio::detail::socket_option::boolean<SOL_SOCKET, SO_EXCLUSIVEADDRUSE>(true));
        acceptor_.bind(at);
        acceptor_.listen();
        // Read back from the socket because port 0 lets the system choose.
        port_ = acceptor_.local_endpoint().port();
        accept();
        observer_ = detail::add_observer([this](const std::wstring& name, const shared_value& v) {
            // The observer is called on the signal thread, while sessions_ belongs to the loop
            // thread. The job carries its own copy of the name and a share in the value.
            asio::post(io_, [this, name, v] {
                // A session that overflows here closes its socket but stays in the set until its
                // read handler runs, so the iteration is not disturbed.
                for (auto& s : sessions_)
                    s->variable_event(name, v);
            });
        });
        // Started last, when accepting and observing are already set up.
        thread_ = std::thread([this] { io_.run(); });
    }

    ~server()
    {
        // First no new calls, then none still running: after the drain nobody can post to this
        // object any more.
        detail::remove_observer(observer_);
        // The observer may be running on the signal thread right now.
        detail::signals().drain();
        asio::post(io_, [this] {
            boost::system::error_code ignored;
            acceptor_.close(ignored);
            for (auto& s : sessions_)
                s->close();
            // Sessions with a pending read live on until its handler has run with an error; their
            // own erase then finds nothing.
            sessions_.clear();
        });
        // Closed sockets end their pending operations, after which the loop runs out of work.
        work_.reset();
        thread_.join();
    }

    unsigned short port() const { return port_; }

private:
    void accept()
    {
        // Each accepted connection asks for the next one; closing the acceptor ends the chain
        // through the error.
        acceptor_.async_accept([this](auto ec, tcp::socket socket) {
            if (ec)
                return;
            auto s = std::make_shared<session>(std::move(socket), sessions_);
            sessions_.insert(s);
            s->start();
            accept();
        });
    }

    // Declared before the acceptor and the sessions so that it is destroyed after the sockets that
    // use it.
    asio::io_context io_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_{io_.get_executor()};
    tcp::acceptor acceptor_;
    std::set<std::shared_ptr<session>> sessions_;
    unsigned short port_ = 0;
    int observer_ = 0;
    std::thread thread_;
};

// The mutex guards all the other members; the public functions take it for each access.
struct library_state
{
    std::mutex mutex;
    std::unique_ptr<server> running;
    std::shared_ptr<const identity> who;
    std::vector<peer> peers;
};

library_state& state()
{
    static library_state s;
    return s;
}

}  // namespace

std::shared_ptr<const identity> identity::create(std::wstring id, std::wstring name, std::wstring description,
                                                 std::wstring location, std::wstring contact, Role role)
{
    // Filled in while still private to this call, then handed out as const, so that threads can
    // share it without a lock.
    auto i = std::make_shared<identity>();
    i->id = std::move(id);
    i->name = std::move(name);
    i->description = std::move(description);
    i->location = std::move(location);
    i->contact = std::move(contact);
    i->role = role;
    return i;
}

bool init(const std::shared_ptr<const identity>& who, unsigned short port)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.running || !who)
        return false;
    try {
        // The constructor throws when the port cannot be bound. Nothing is stored then, so init
        // can be tried again.
        s.running = std::make_unique<server>(port);
    } catch (const std::exception&) {
        return false;
    }
    s.who = who;
    return true;
}

bool term()
{
    // The server is moved out under the lock but destroyed after it is released. Its destructor
    // waits for change signals and for the loop thread, and a slot asking for bound_port meanwhile
    // would otherwise block on the mutex and never finish.
    std::unique_ptr<server> stopping;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        stopping = std::move(s.running);
        s.who.reset();
        s.peers.clear();
    }
    return stopping != nullptr;
}

bool initialised()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.running != nullptr;
}

unsigned short bound_port()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.running ? s.running->port() : 0;
}

std::shared_ptr<const identity> current_identity()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.who;
}

bool add_peer(const std::string& address, unsigned short port)
{
    boost::system::error_code ec;
    // Parsed as a check alone; the text is stored as given. Port 0 is refused, and a peer added
    // twice is listed twice.
    asio::ip::make_address_v4(address, ec);
    if (ec || port == 0)
        return false;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.peers.push_back({address, port});
    return true;
}

std::vector<peer> peers()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Returns a copy, so the caller can go through it without the lock.
    return s.peers;
}

}  // namespace librelay
