// AppCore::ITypedElement: declares the pool type of a template object, for the pools manager.
#pragma once

#include <string>

namespace AppCore {

class ITypedElement {
public:
    virtual ~ITypedElement() = default;
    virtual std::string TypeAsString() const = 0;
};

}  // namespace AppCore
