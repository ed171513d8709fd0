#include "engine/net/host_lookup_request.h"

#include <exception>
#include <system_error>
#include <thread>

namespace engine {

std::shared_ptr<HostLookupRequest> HostLookupRequest::Start(const std::string& host, Resolver resolve) {
    auto request = std::make_shared<HostLookupRequest>();
    try {
        // The thread holds the request, so the answer has somewhere to go even when the
        // caller has gone; it touches nothing else.
        std::thread([request, host, resolve] { request->Run(host, resolve); }).detach();
    } catch (const std::system_error&) {
        request->Run(host, resolve);
    }
    return request;
}

void HostLookupRequest::Run(const std::string& host, const Resolver& resolve) {
    try {
        addresses_ = resolve(host);
    } catch (const std::exception& error) {
        addresses_.clear();
        error_ = error.what();
    } catch (...) {
        addresses_.clear();
        error_ = "host lookup of \"" + host + "\" failed";
    }
    done_.store(true, std::memory_order_release);
}

}  // namespace engine
