/*
 * Sends one ICMP echo request and watches for its reply without blocking. The constructor does all
 * the sending: it parses the address, opens a socket, builds the packet and sends it. IsDone then
 * reads the socket at each call until a reply with the right type and sequence number turns up.
 * Fail and Release both close the socket and set it to -1, after which IsDone reads no more.
 */
#include "engine/net/internal/ping.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Shared by all pings in the process so that their replies can be told apart; after 65535 it wraps
// to 0.
std::atomic<std::uint16_t> g_nextSequence{1};

constexpr std::uint8_t kEchoRequestV4 = 8;
constexpr std::uint8_t kEchoReplyV4 = 0;
constexpr std::uint8_t kEchoRequestV6 = 128;
constexpr std::uint8_t kEchoReplyV6 = 129;
constexpr std::size_t kHeader = 8;    // type, code, checksum, identifier, sequence
constexpr std::size_t kPayload = 16;  // a recognisable pattern

// The Internet checksum: the complement of the sum of big-endian 16-bit words, an odd last byte
// counting as a high byte. For 08 00 00 00 00 01 the sum is 0x0801 and the result 0xf7fe.
std::uint16_t Checksum(const unsigned char* data, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2) sum += static_cast<std::uint32_t>(data[size - 1] << 8);
    // Adds the carries back into the low 16 bits, so 0x1fffe becomes 0xfffe + 1 = 0xffff. It loops
    // because that addition can carry again.
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// Tells a system that refuses this kind of socket from other failures, such as running out of
// descriptors.
bool NotPermitted(int error) {
    return error == EACCES || error == EPERM || error == EPROTONOSUPPORT || error == EAFNOSUPPORT ||
           error == ESOCKTNOSUPPORT;
}

}  // namespace

// Does not throw for a bad address or a socket error; the reason goes through Fail into problem_.
// The start time is set first so that elapsed time has a base even then.
Ping::Ping(const std::string& address) : address_(address), sent_(std::chrono::steady_clock::now()) {
    sockaddr_storage target;
    std::memset(&target, 0, sizeof(target));
    socklen_t targetSize = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&target);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&target);
    if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        targetSize = sizeof(sockaddr_in);
    } else if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        targetSize = sizeof(sockaddr_in6);
        ipv6_ = true;
    } else {
        Fail("\"" + address + "\" is not an IP address");
        return;
    }

    const int protocol = ipv6_ ? static_cast<int>(IPPROTO_ICMPV6) : static_cast<int>(IPPROTO_ICMP);
    socket_ = socket(ipv6_ ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    if (socket_ < 0) {
        // Saved at once, because building the message may change errno.
        const int error = errno;
        std::string reason = std::string("echo sockets are not available: ") + std::strerror(error);
        if (NotPermitted(error)) {
            reason = std::string("this system does not permit echo (ICMP datagram) sockets: ") +
                     std::strerror(error) + (ipv6_ ? "" : " (see net.ipv4.ping_group_range)");
        }
        Fail(std::move(reason));
        return;
    }

    sequence_ = g_nextSequence.fetch_add(1);
    unsigned char packet[kHeader + kPayload] = {};
    packet[0] = ipv6_ ? kEchoRequestV6 : kEchoRequestV4;
    // High byte first, as IsDone puts it together again: sequence 300 is stored as 1 and 44.
    packet[6] = static_cast<unsigned char>(sequence_ >> 8);
    packet[7] = static_cast<unsigned char>(sequence_ & 0xff);
    for (std::size_t i = 0; i < kPayload; ++i)
        packet[kHeader + i] = static_cast<unsigned char>('A' + i);
    // The system fills in the identifier (and, for IPv6, the checksum) of datagram echoes.
    if (!ipv6_) {
        // Must come after the rest of the packet is filled in and while bytes 2 and 3 are still
        // zero, since the sum covers them all.
        const std::uint16_t sum = Checksum(packet, sizeof(packet));
        packet[2] = static_cast<unsigned char>(sum >> 8);
        packet[3] = static_cast<unsigned char>(sum & 0xff);
    }
    // Restarts the clock just before sending, so the round trip leaves out parsing and socket
    // setup.
    sent_ = std::chrono::steady_clock::now();
    if (sendto(socket_, packet, sizeof(packet), 0, reinterpret_cast<const sockaddr*>(&target), targetSize) <
        0) {
        const int error = errno;
        Fail(std::string("sending the echo request failed: ") + std::strerror(error));
    }
}

Ping::~Ping() {
    Release();
}

void Ping::Fail(std::string problem) {
    problem_ = std::move(problem);
    // Also reached before a socket exists, when the address does not parse, hence the check.
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
}

bool Ping::IsDone() {
    if (done_ || socket_ < 0) return done_;
    unsigned char reply[512];
    // Works through whatever is waiting, so short packets and replies to other requests do not
    // hold back the right one until a later call.
    while (true) {
        const ssize_t size = recv(socket_, reply, sizeof(reply), MSG_DONTWAIT);
        if (size < 0) return false;  // nothing more yet (or an error: no reply comes)
        if (static_cast<std::size_t>(size) < kHeader) continue;
        const std::uint8_t expected = ipv6_ ? kEchoReplyV6 : kEchoReplyV4;
        const std::uint16_t sequence = static_cast<std::uint16_t>(reply[6] << 8 | reply[7]);
        if (reply[0] != expected || sequence != sequence_) continue;
        done_ = true;
        // Measured when the reply is read, so it includes the wait for this call. Fractions are
        // cut off: 0.9 ms gives 0.
        roundTrip_ = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent_)
                .count());
        return true;
    }
}

int Ping::ElapsedMilliseconds() const {
    if (done_) return roundTrip_;
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent_)
            .count());
}

void Ping::Release() {
    if (socket_ >= 0) close(socket_);
    // Makes a second call harmless, as when the destructor follows an explicit Release; otherwise
    // it could close a descriptor number since reused elsewhere.
    socket_ = -1;
}

}  // namespace engine
