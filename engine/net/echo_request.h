// One echo request ("ping") in flight: started with an address in text form, then asked each
// frame whether the reply has arrived and how long it has been, and released when done.
#pragma once

#include <string>

namespace engine {

class EchoRequest {
public:
    virtual ~EchoRequest() = default;
    // True once the reply has arrived (false for good once released).
    virtual bool IsDone() = 0;
    // Milliseconds since the request was sent; frozen at the round-trip time once the reply
    // has arrived.
    virtual int ElapsedMilliseconds() const = 0;
    // Closes the request; no reply is taken after this.
    virtual void Release() = 0;
    // Why no reply can come (empty while one may): the socket kind is not permitted, the
    // address is not an IP address, the send failed.
    virtual const std::string& Problem() const = 0;
};

}  // namespace engine
