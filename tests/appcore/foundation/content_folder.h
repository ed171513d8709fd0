// A temporary content folder with small scene files, for tests that change scenes.
#pragma once

#include <string>

#include "support/temp_content.h"

namespace AppCore::testing {

class ContentFolder : public velkar_test::TempContent {
public:
    // A scene holding one object of this name.
    void Scene(const std::string& name, const std::string& objects = "") const {
        Write("scenes/" + name + ".json",
              objects.empty() ? R"({"objects": [{"name": ")" + name + R"( Object"}]})" : objects);
    }
};

}  // namespace AppCore::testing
