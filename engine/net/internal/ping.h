// An ICMP echo request over a datagram ICMP socket (IPv4 or IPv6), which unprivileged
// processes may open where the system allows it. Where the system does not, the request
// reports no reply and says why (Problem); its caller decides what to log.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/net/echo_request.h"

namespace engine {

class Ping final : public EchoRequest {
public:
    explicit Ping(const std::string& address);
    ~Ping() override;
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    bool IsDone() override;
    int ElapsedMilliseconds() const override;
    void Release() override;
    const std::string& Problem() const override { return problem_; }

    const std::string& Address() const { return address_; }

private:
    void Fail(std::string problem);

    std::string address_;
    std::string problem_;
    int socket_ = -1;
    bool ipv6_ = false;
    bool done_ = false;
    std::uint16_t sequence_ = 0;
    std::chrono::steady_clock::time_point sent_;
    int roundTrip_ = 0;
};

}  // namespace engine
