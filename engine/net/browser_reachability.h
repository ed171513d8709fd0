// Reachability in the browser, which offers no ICMP and no host-name lookup: the browser's
// own online state (navigator.onLine, kept by its "online" and "offline" events) answers in
// their place. The network facility uses these in the browser build only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/net/echo_request.h"

namespace engine::BrowserReachability {

// Whether the browser says it is online (always true outside a browser).
bool Online();

// The host itself while online; throws HostLookupError saying the browser is offline.
std::vector<std::string> Resolve(const std::string& host);

// An echo request answered by the online state: done at once while online, never while
// offline (the caller's reply limit then decides).
std::unique_ptr<EchoRequest> StartEcho(const std::string& address);

}  // namespace engine::BrowserReachability
