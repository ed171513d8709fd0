// A problem in a content file: names the file, the object path inside it and the field.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    // The base is initialised before the members, so Compose reads the three strings while they
    // are still whole; only then are they moved.
    ContentError(std::string file, std::string objectPath, std::string field, const std::string& problem)
        : std::runtime_error(Compose(file, objectPath, field, problem)),
          file_(std::move(file)),
          objectPath_(std::move(objectPath)),
          field_(std::move(field)) {}

    const std::string& File() const { return file_; }
    const std::string& ObjectPath() const { return objectPath_; }
    const std::string& Field() const { return field_; }

private:
    static std::string Compose(const std::string& file, const std::string& objectPath,
                               const std::string& field, const std::string& problem) {
        // Empty parts are left out: file "a.json", object "Enemy", field "speed" and problem "not
        // a number" give "a.json: object 'Enemy': field 'speed': not a number", and without object
        // and field "a.json: not a number".
        std::string text = file;
        if (!objectPath.empty()) text += ": object '" + objectPath + "'";
        if (!field.empty()) text += ": field '" + field + "'";
        return text + ": " + problem;
    }

    std::string file_;
    std::string objectPath_;
    std::string field_;
};

}  // namespace engine
