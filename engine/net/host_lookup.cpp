/*
 * Checks the form of a host name, has getaddrinfo resolve it and converts the results to text.
 * Addresses are first sorted into one list per family, then merged with duplicates dropped.
 * Failures of the check and of the resolver both surface as HostLookupError.
 */
#include "engine/net/host_lookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Letters, digits, '-' (not at either end of a label), '_', ':' (IPv6 literals) and dots
// between non-empty labels of at most 63 characters; 253 characters in all.
bool WellFormed(const std::string& host) {
    if (host.empty() || host.size() > 253) return false;
    // Length of the current label, set back at each dot. Finding it zero at a dot means an empty
    // label, as in ".a" or "a..b".
    std::size_t label = 0;
    for (std::size_t i = 0; i < host.size(); ++i) {
        const char c = host[i];
        if (c == '.') {
            if (label == 0) return false;
            label = 0;
            continue;
        }
        // A label neither begins nor ends with a hyphen.
        if (c == '-' && (label == 0 || i + 1 == host.size() || host[i + 1] == '.')) return false;
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '-' || c == '_' || c == ':';
        if (!allowed || ++label > 63) return false;
    }
    // A zero count here comes from a trailing dot, the fully qualified form "a.b.", which is
    // accepted.
    return label > 0 || host.size() > 1;
}

}  // namespace

std::vector<std::string> HostLookup::Resolve(const std::string& host) {
    if (!WellFormed(host)) throw HostLookupError("host lookup of \"" + host + "\": not a valid host name");
    addrinfo hints;
    // getaddrinfo expects the hint fields that are not used to be zero or null.
    std::memset(&hints, 0, sizeof(hints));
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;  // one entry per address instead of one per socket kind
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (error != 0) throw HostLookupError("host lookup of \"" + host + "\": " + gai_strerror(error));

    std::vector<std::string> v4;
    std::vector<std::string> v6;
    for (addrinfo* at = found; at; at = at->ai_next) {
        // Sized for the longest IPv6 text with its terminator, which also covers IPv4.
        char text[INET6_ADDRSTRLEN] = {};
        if (at->ai_family == AF_INET) {
            auto* address = reinterpret_cast<const sockaddr_in*>(at->ai_addr);
            if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text))) v4.emplace_back(text);
        } else if (at->ai_family == AF_INET6) {
            auto* address = reinterpret_cast<const sockaddr_in6*>(at->ai_addr);
            if (inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof(text))) v6.emplace_back(text);
        }
    }
    // The texts are copies, so the resolver's list is no longer needed.
    freeaddrinfo(found);

    std::vector<std::string> addresses;
    // Visiting v4 first sets the order: results v6 A, v4 B, v4 C, v4 B come out as B, C, A.
    for (auto* list : {&v4, &v6}) {
        for (std::string& address : *list) {
            if (std::find(addresses.begin(), addresses.end(), address) == addresses.end())
                addresses.push_back(std::move(address));
        }
    }
    return addresses;
}

}  // namespace engine
