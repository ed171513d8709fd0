// One host-name lookup in flight: started by the network facility, answered off the main
// thread, and asked once a frame whether the answer has come. The caller reads the answer on
// the main thread once IsDone() says so; the lookup itself may outlive the caller (a stuck
// resolver is simply left to finish alone).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HostLookupRequest {
public:
    using Resolver = std::function<std::vector<std::string>(const std::string& host)>;

    // Runs `resolve(host)` on a thread of its own. Where no thread can be started it runs at
    // once instead, so the answer still comes.
    static std::shared_ptr<HostLookupRequest> Start(const std::string& host, Resolver resolve);

    // True once the answer has come; Addresses() and Error() are read only after that.
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // The host's addresses, in the resolver's order (empty after an error).
    const std::vector<std::string>& Addresses() const { return addresses_; }
    // What the resolver threw, or empty.
    const std::string& Error() const { return error_; }

private:
    void Run(const std::string& host, const Resolver& resolve);

    std::vector<std::string> addresses_;
    std::string error_;
    std::atomic<bool> done_{false};
};

}  // namespace engine
