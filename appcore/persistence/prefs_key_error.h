// A settings key list the data manager cannot register: a name that is no PrefsKey member,
// or a key listed twice.
#pragma once

#include <stdexcept>

namespace AppCore {

class PrefsKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace AppCore
