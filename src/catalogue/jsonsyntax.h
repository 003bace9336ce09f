#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zelmora {

// Where a JSON text first breaks the grammar, and how: one line in the wording of the
// platform's JSON reader, such as "Unexpected character '{' around line 47, column 3."
// Lines count from 1 and end at LF, CR or CR LF; columns count characters (not bytes)
// from 1. Nesting deeper than `maxDepth` arrays and objects is an error too, as are
// numbers too large for a double. None when the text is well formed.
std::optional<std::string> findJsonSyntaxError(std::string_view text, std::size_t maxDepth);

} // namespace zelmora
