#pragma once
// Library set-up: the identity of this program, the loopback server and its peers.

#include "librelay/variable.h"

#include <string>
#include <vector>

namespace librelay {

enum class Role : std::uint32_t { service = 0, client = 1 };

class identity
{
public:
    static std::shared_ptr<const identity> create(std::wstring id, std::wstring name, std::wstring description,
                                                  std::wstring location, std::wstring contact, Role role);
    std::wstring id, name, description, location, contact;
    Role role = Role::service;
};

// Starts serving the visible variables on 127.0.0.1:port (0 picks a free port). False when the
// library is already initialised or the port cannot be bound.
bool init(const std::shared_ptr<const identity>& who, unsigned short port);
// Stops the server; false when it was not running.
bool term();
bool initialised();
// The port actually bound; 0 when not initialised.
unsigned short bound_port();
std::shared_ptr<const identity> current_identity();

struct peer
{
    std::string address;
    unsigned short port = 0;
};
// Records an exchange peer; false for an address that is not a dotted-quad IPv4 address.
bool add_peer(const std::string& address, unsigned short port);
std::vector<peer> peers();

}  // namespace librelay
