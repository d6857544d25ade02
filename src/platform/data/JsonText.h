#pragma once
// Internal to the content loader: JSON text read so that no file can crash or stall the
// loader. Nesting is limited, numbers must fit a double, and strings may hold no NUL and no
// line break; each problem comes with the path inside the document where it was found.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/LoaderSupport.h"

namespace engine::loading {

// Levels of arrays and objects a document may nest; no real file needs a tenth of it.
constexpr int MaxNesting = 64;

struct TextProblem {
    std::string path;  // "objects[0].children[2]", empty for the whole document
    std::string message;
};

// The document in text, or none when it cannot be read (too deep, a number out of range,
// malformed). Strings holding a NUL or a line break are reported too, but the document is
// still returned so that the rest of the file can be checked.
std::optional<json> ParseJsonText(std::string_view text, std::vector<TextProblem>& problems);

}  // namespace engine::loading
