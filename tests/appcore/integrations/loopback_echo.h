// A stand-in for the internet on this machine only: an echo service on a loopback UDP port
// that can withhold its replies, and echo requests to it whose elapsed time is the engine's
// real time (so a 5-second wait takes 300 fixed-step frames, not 5 seconds).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/time.h"
#include "engine/net/echo_request.h"

namespace AppCore::testing {

class LoopbackEchoService {
public:
    LoopbackEchoService() {
        socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        if (socket_ < 0 || bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            throw std::runtime_error("cannot open the loopback echo service");
        socklen_t size = sizeof(address);
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackEchoService() { close(socket_); }

    static sockaddr_in Loopback(std::uint16_t port) {
        sockaddr_in address;
        std::memset(&address, 0, sizeof(address));
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    std::uint16_t Port() const { return port_; }

    // Answers the requests that have arrived (waiting briefly for one), unless withheld;
    // withheld requests are dropped.
    void Serve() {
        char buffer[64];
        sockaddr_in from;
        socklen_t size = sizeof(from);
        pollfd ready{socket_, POLLIN, 0};
        while (poll(&ready, 1, 200) > 0) {
            const ssize_t got =
                recvfrom(socket_, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &size);
            if (got > 0 && !withhold)
                sendto(socket_, buffer, static_cast<size_t>(got), 0, reinterpret_cast<sockaddr*>(&from),
                       size);
            ready.revents = 0;
            if (poll(&ready, 1, 0) <= 0) break;
        }
    }

    bool withhold = false;
    // Requests their owner released; a request that is only destroyed does not count.
    int released = 0;

private:
    int socket_ = -1;
    std::uint16_t port_ = 0;
};

class LoopbackEchoRequest final : public engine::EchoRequest {
public:
    LoopbackEchoRequest(LoopbackEchoService& service, const std::string& address)
        : service_(service), sent_(engine::Time::RealTime()) {
        if (address != "127.0.0.1") throw std::logic_error("the test echo only answers on 127.0.0.1");
        socket_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in target = LoopbackEchoService::Loopback(service.Port());
        sendto(socket_, "echo", 4, 0, reinterpret_cast<sockaddr*>(&target), sizeof(target));
        service_.Serve();
    }
    ~LoopbackEchoRequest() override { Close(); }

    bool IsDone() override {
        if (done_ || socket_ < 0) return done_;
        char buffer[16];
        pollfd ready{socket_, POLLIN, 0};
        if (poll(&ready, 1, service_.withhold ? 0 : 200) > 0 &&
            recv(socket_, buffer, sizeof(buffer), 0) == 4) {
            done_ = true;
            roundTrip_ = ElapsedMilliseconds();
        }
        return done_;
    }
    int ElapsedMilliseconds() const override {
        return done_ ? roundTrip_ : static_cast<int>((engine::Time::RealTime() - sent_) * 1000.0f + 0.5f);
    }
    void Release() override {
        ++service_.released;
        Close();
    }
    const std::string& Problem() const override { return problem_; }

private:
    void Close() {
        if (socket_ >= 0) close(socket_);
        socket_ = -1;
    }

    LoopbackEchoService& service_;
    float sent_;
    int socket_ = -1;
    bool done_ = false;
    int roundTrip_ = 0;
    std::string problem_;
};

// A request that cannot be sent, as where the system does not permit echo sockets.
class RefusedEchoRequest final : public engine::EchoRequest {
public:
    explicit RefusedEchoRequest(std::string problem) : problem_(std::move(problem)) {}
    bool IsDone() override { return false; }
    int ElapsedMilliseconds() const override { return 0; }
    void Release() override {}
    const std::string& Problem() const override { return problem_; }

private:
    std::string problem_;
};

}  // namespace AppCore::testing
