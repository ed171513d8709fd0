// Blocking host-name lookup through the system resolver (getaddrinfo).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class HostLookupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HostLookup {
public:
    // The host's addresses in text form, each once, IPv4 ones first (an ICMP echo over IPv4
    // is what most devices permit), otherwise in the resolver's order. Throws HostLookupError
    // naming the host and the reason; a name that is not a well-formed host name fails
    // here, without asking any server.
    static std::vector<std::string> Resolve(const std::string& host);
};

}  // namespace engine
