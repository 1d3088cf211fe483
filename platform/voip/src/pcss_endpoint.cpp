/*
 * Represents the local handset: it keeps one connection per leg, with the device names and buffer
 * depth that were set when the connection was made. The manager calls set_up_leg, later reads the
 * connection from its media thread, and finally calls release_leg, which destroys it. mutex_
 * guards the settings and the connection list, and is not held while a call is being shown or
 * answered.
 */
#include "voip/manager.h"

#include <algorithm>

namespace voip {

pcss_endpoint::pcss_endpoint(manager& m, std::string prefix) : endpoint(m, std::move(prefix)) {}

void pcss_endpoint::set_sound_channel_play_device(const std::string& name)
{
    std::lock_guard lock(mutex_);
    play_device_ = name;
}

void pcss_endpoint::set_sound_channel_record_device(const std::string& name)
{
    std::lock_guard lock(mutex_);
    record_device_ = name;
}

std::string pcss_endpoint::sound_channel_play_device() const
{
    std::lock_guard lock(mutex_);
    return play_device_;
}

std::string pcss_endpoint::sound_channel_record_device() const
{
    std::lock_guard lock(mutex_);
    return record_device_;
}

void pcss_endpoint::set_sound_channel_buffer_depth(unsigned depth)
{
    std::lock_guard lock(mutex_);
    // A depth of 0 becomes 1, so there is at least one buffer to queue.
    depth_ = std::max(depth, 1u);
}

unsigned pcss_endpoint::sound_channel_buffer_depth() const
{
    std::lock_guard lock(mutex_);
    return depth_;
}

std::vector<std::string> pcss_endpoint::media_formats() const
{
    // The one format the sound channels and the recordings carry.
    return {"PCM-16"};
}

std::unique_ptr<pcss_connection> pcss_endpoint::new_connection(call& c, const std::string& remote_party,
                                                               const std::string& play_device,
                                                               const std::string& record_device, unsigned depth)
{
    return std::make_unique<pcss_connection>(c, *this, remote_party, play_device, record_device, depth);
}

bool pcss_endpoint::make_handset_connection(call& c, const std::string& address, bool originating)
{
    const std::string remote = originating ? c.party_b() : c.party_a();
    (void)address;
    auto conn = new_connection(c, remote, sound_channel_play_device(), sound_channel_record_device(),
                               sound_channel_buffer_depth());
    if (!conn)
        return false;
    // Taken before the pointer is moved into the list; the connection itself stays where it is
    // when the list grows.
    pcss_connection& ref = *conn;
    {
        std::lock_guard lock(mutex_);
        connections_.emplace_back(&c, std::move(conn));
    }
    // After a false result the connection remains listed; the manager's release of the refused
    // call removes it.
    return originating ? show_outgoing(ref) : show_incoming(ref);
}

// Calls are compared by address, not by token. The pointer is valid until release_leg for that
// call.
pcss_connection* pcss_endpoint::connection_of(const call& c) const
{
    std::lock_guard lock(mutex_);
    for (auto& [owner, conn] : connections_)
        if (owner == &c)
            return conn.get();
    return nullptr;
}

endpoint::leg pcss_endpoint::set_up_leg(call& c, const std::string& address, bool originating)
{
    if (!make_handset_connection(c, address, originating))
        return leg::refused;
    if (originating)
        return leg::ready;
    auto* conn = connection_of(c);
    // "net:55" gives "55". Without a colon, npos + 1 wraps to 0 and the whole string is used.
    const std::string caller = c.party_a().substr(c.party_a().find(':') + 1);
    return conn && owner().answer_incoming_call(*conn, caller) == answer::now ? leg::ready : leg::refused;
}

bool pcss_endpoint::release_leg(call& c)
{
    // Declared outside the locked block, so the connection is destroyed after the mutex has been
    // released.
    std::unique_ptr<pcss_connection> gone;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(connections_.begin(), connections_.end(), [&](auto& p) { return p.first == &c; });
        if (it != connections_.end()) {
            gone = std::move(it->second);
            connections_.erase(it);
        }
    }
    // True also for an unknown call: a handset has nothing to acknowledge.
    return true;
}

}  // namespace voip
