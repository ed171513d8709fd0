// Reading a content file whole and parsing its JSON, for every reader of content (scenes,
// templates, resources, pointer timelines, ...): each failure is a ContentError naming the
// file, so a bad file is a clear message and never a crash.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {

// The file's bytes; `what` names the kind of file in the message ("cannot open the file").
std::string ReadContentFile(const std::string& path, const char* what = "the file");
// `name` stands for the file in the message.
nlohmann::json ParseContentJson(const std::string& text, const std::string& name);

}  // namespace engine
