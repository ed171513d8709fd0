// A content file's text parsed into its document. Apart from the rest of the reader: this file
// is compiled with a larger inlining budget (see the build's note on it), which the JSON
// library's document and printing code need not share.
#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/core/content_value.h"
#include "engine/core/internal/content_document_builder.h"

namespace engine {

ContentDocument ContentDocument::Parse(std::string_view text, const std::string& name) {
    // No count or length in a text is larger than the text, so one bound on it keeps every
    // entry's size in its bits.
    if (text.size() > Entry::kMaxSize) throw ContentError(name, "", "", "larger than 128 MiB: not read");
    ContentDocument document;
    // Room enough that neither list grows while a file is read (growing one copies it whole, and
    // a long level's is tens of megabytes): a file of objects has an entry every 7 to 16 bytes,
    // and its texts, unescaped, are never longer than the file. Pages never written cost nothing.
    document.entries_.reserve(text.size() / 5 + 1);
    document.text_.reserve(text.size());
    ContentDocumentBuilder builder(document);
    try {
        nlohmann::json::sax_parse(text, &builder);
    } catch (const nlohmann::json::exception& error) {
        // Malformed text, and also well-formed text the library cannot hold (a number past the
        // range of a double).
        throw ContentError(name, "", "", std::string("not valid JSON: ") + error.what());
    }
    return document;
}

}  // namespace engine
