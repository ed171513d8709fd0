// A service or a converter that an operation needs is not there (no JSON service at start-up,
// a settings record without a JSON client).
#pragma once

#include <stdexcept>

namespace AppCore {

class MissingObjectError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace AppCore
