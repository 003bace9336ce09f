#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zelmora {

// One text of the catalogue, decoded from one element of a chapter file. Text fields
// hold the file's UTF-8 exactly as written.
struct TopicRecord
{
    std::int64_t id = 0;
    std::string title;
    std::string detail;
    std::optional<std::int64_t> parentid;
    std::int64_t order = 0;

    // The record's five member names. A key is made from one of these exact strings
    // (case-sensitive) and from nothing else; there is no integer form.
    enum class CodingKeys { id, title, detail, parentid, order };
    static std::optional<CodingKeys> codingKey(std::string_view stringValue);
    static std::optional<CodingKeys> codingKey(int intValue);
    static std::string_view stringValue(CodingKeys key);

    bool operator==(const TopicRecord &) const = default;
};

// The outcome of decoding a chapter file: all of its records, or none and a one-line
// description of what was wrong and where.
struct TopicDecodeResult
{
    std::vector<TopicRecord> records;
    std::optional<std::string> error;

    bool ok() const { return !error.has_value(); }
};

// Decodes a JSON array of records. `json` need not be padded; the bytes are copied once
// into a padded buffer. Use the overload below to decode in place.
TopicDecodeResult decodeTopicRecords(std::string_view json);
// Decodes bytes that are followed by at least `padding` readable bytes (the parser's
// padding; see topicRecordsPadding()), without copying them.
TopicDecodeResult decodeTopicRecordsPadded(const char *data, std::size_t length);
std::size_t topicRecordsPadding();

} // namespace zelmora
