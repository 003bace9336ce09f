#pragma once

#include "catalogue/topicrecord.h"

#include <simdjson.h>

namespace zelmora {

// The largest array size the JSON parser reports; an array of this many elements or
// more reports exactly this.
constexpr std::size_t saturatedArraySize = 0xFFFFFF;

// Decodes the elements of a parsed chapter file's top-level array, given the size the
// parser reports for it (which may be saturated).
TopicDecodeResult decodeRecordArray(simdjson::dom::array array, std::size_t reportedSize);

} // namespace zelmora
