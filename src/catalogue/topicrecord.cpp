/*
 * Turns a chapter file's JSON text into TopicRecord values with simdjson's DOM parser, or into one
 * error line saying what was wrong and where. Both public entry points make a fresh parser and go
 * through decodeDocument. It strips a byte-order mark, parses the text, checks that the root is an
 * array and hands the array to decodeRecordArray. That function decodes each element with its own
 * RecordDecoder, whose index appears in every message, and stops at the first element that fails,
 * returning no records and that error. The five member names sit in keyStrings in the order of
 * TopicRecord::CodingKeys, so an enumerator's value indexes its name.
 */
#include "catalogue/topicrecord.h"
#include "catalogue/jsonsyntax.h"
#include "catalogue/recordarray.h"

#include <array>
#include <simdjson.h>

namespace zelmora {
namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Ties the header's constant to the parser's own count mask, so the build fails if the two ever
// differ.
static_assert(saturatedArraySize == simdjson::internal::JSON_COUNT_MASK);

// Indexed by the underlying value of CodingKeys, so this order must match the enum's order, or
// codingKey and stringValue would map names to the wrong keys.
constexpr std::array<std::string_view, 5> keyStrings{"id", "title", "detail", "parentid", "order"};

// Names a JSON value's kind for error messages; both integer kinds read as "an integer" because
// the parser uses UINT64 only for values above the signed range.
std::string_view typeName(element_type type)
{
    switch (type) {
    case element_type::ARRAY:
        return "an array";
    case element_type::OBJECT:
        return "an object";
    case element_type::INT64:
    case element_type::UINT64:
        return "an integer";
    case element_type::DOUBLE:
        return "a number with a fraction or exponent";
    case element_type::STRING:
        return "a string";
    case element_type::BOOL:
        return "a boolean";
    case element_type::NULL_VALUE:
        return "null";
    }
    // Reached only for an element_type value outside the cases listed above.
    return "an unknown value";
}

// Decodes one array element into a TopicRecord; one is made per element so its index is at hand
// for messages such as "element 3, member \"title\": required member is missing".
class RecordDecoder
{
public:
    explicit RecordDecoder(std::size_t index) : m_index(index) {}

    // Returns nullopt on success, else the first problem, checking id, title, detail, parentid and
    // order in that order; on failure the record may be partly filled, and the caller discards it.
    std::optional<std::string> decode(element value, TopicRecord &record)
    {
        simdjson::dom::object object;
        if (value.get(object) != simdjson::SUCCESS)
            return where() + ": expected an object, found " + std::string(typeName(value.type()));

        // The first member of each name counts; members of other names are ignored.
        std::array<std::optional<element>, 5> members;
        for (auto field : object) {
            // Unknown names give no key and are skipped; for {"id":1,"id":2} the id read is 1.
            if (auto key = TopicRecord::codingKey(field.key); key && !members[std::size_t(*key)])
                members[std::size_t(*key)] = field.value;
        }
        auto member = [&](TopicRecord::CodingKeys key) { return members[std::size_t(key)]; };
        using K = TopicRecord::CodingKeys;
        if (auto e = readInteger(K::id, member(K::id), record.id))
            return e;
        if (auto e = readString(K::title, member(K::title), record.title))
            return e;
        if (auto e = readString(K::detail, member(K::detail), record.detail))
            return e;
        // Only parentid may be missing or null, and both mean no parent; any other value must be a
        // signed integer.
        if (auto parent = member(K::parentid); parent && !parent->is_null()) {
            // readInteger writes to a plain int64_t, not to the optional, hence the local.
            std::int64_t parentid = 0;
            if (auto e = readInteger(K::parentid, parent, parentid))
                return e;
            record.parentid = parentid;
        } else {
            // Reset explicitly, so the outcome does not depend on what the record held before.
            record.parentid.reset();
        }
        return readInteger(K::order, member(K::order), record.order);
    }

private:
    std::string where() const { return "element " + std::to_string(m_index); }
    std::string where(TopicRecord::CodingKeys key) const
    {
        return where() + ", member \"" + std::string(TopicRecord::stringValue(key)) + "\"";
    }

    // The first check for every required member gives a missing member and an explicit null
    // different messages; nullopt means a non-null value is present.
    std::optional<std::string> required(TopicRecord::CodingKeys key, const std::optional<element> &value,
                                        std::string_view expected) const
    {
        if (!value)
            return where(key) + ": required member is missing";
        if (value->is_null())
            return where(key) + ": found null where " + std::string(expected) + " is required";
        return std::nullopt;
    }

    std::optional<std::string> readInteger(TopicRecord::CodingKeys key, const std::optional<element> &value,
                                           std::int64_t &out) const
    {
        if (auto e = required(key, value, "an integer"))
            return e;
        // Only integers are accepted: 1.0 or 1e3 are DOUBLE and rejected, and 9223372036854775808
        // parses as UINT64 and is reported as too large rather than wrapped.
        switch (value->type()) {
        case element_type::INT64:
            // The type check above guarantees that get_int64 succeeds, so its result is taken
            // without a check.
            out = value->get_int64().value_unsafe();
            return std::nullopt;
        case element_type::UINT64:
            return where(key) + ": the integer " + std::to_string(value->get_uint64().value_unsafe()) +
                   " does not fit a signed 64-bit integer";
        default:
            return where(key) + ": expected an integer, found " + std::string(typeName(value->type()));
        }
    }

    std::optional<std::string> readString(TopicRecord::CodingKeys key, const std::optional<element> &value,
                                          std::string &out) const
    {
        if (auto e = required(key, value, "a string"))
            return e;
        std::string_view text;
        // get fails for every kind that is not a string, so "title": 5 is an error and is not
        // converted.
        if (value->get(text) != simdjson::SUCCESS)
            return where(key) + ": expected a string, found " + std::string(typeName(value->type()));
        // Copies the bytes, because the view points into the parser's buffer, which goes away with
        // the parser.
        out.assign(text);
        return std::nullopt;
    }

    std::size_t m_index;
};

// padded means the caller guarantees SIMDJSON_PADDING readable bytes after the data; when it is
// false, parse is told to copy the text into a padded buffer of its own.
TopicDecodeResult decodeDocument(simdjson::dom::parser &parser, const char *data, std::size_t length, bool padded)
{
    // A UTF-8 byte-order mark at the start is no part of the text (editors write one).
    if (length >= 3 && std::string_view(data, 3) == "\xEF\xBB\xBF") {
        // Moving the start leaves the end in place, so the padding after the data still holds.
        data += 3;
        length -= 3;
    }
    TopicDecodeResult result;
    element root;
    if (auto error = parser.parse(reinterpret_cast<const uint8_t *>(data), length, !padded).get(root)) {
        // The parser says what went wrong but not where: a second, plain reading of the
        // text finds the place.
        const auto located = findJsonSyntaxError(std::string_view(data, length), parser.max_depth());
        // Falls back to the parser's own message when the second reading finds no place.
        result.error = "not valid JSON: " + located.value_or(simdjson::error_message(error));
        return result;
    }
    simdjson::dom::array array;
    // Any other root, such as an object or a lone number, is rejected here; an empty array passes
    // and yields no records.
    if (root.get(array) != simdjson::SUCCESS) {
        result.error = "top-level value: expected an array, found " + std::string(typeName(root.type()));
        return result;
    }
    return decodeRecordArray(array, array.size());
}

} // namespace

// Returns every record, or none and the first failing element's error; an empty array gives an ok
// result with no records.
TopicDecodeResult decodeRecordArray(simdjson::dom::array array, std::size_t reportedSize)
{
    // The parser keeps an array's size in 24 bits: from saturatedArraySize on, the size
    // it reports is only a lower bound, and the elements are counted instead.
    std::size_t count = reportedSize;
    // Example: an array of 20,000,000 elements reports 16,777,215, so the loop counts the full
    // 20,000,000; an array of 100 reports 100, and that size is used as it is.
    if (count >= saturatedArraySize) {
        count = 0;
        for (auto it = array.begin(); it != array.end(); ++it)
            ++count;
    }
    TopicDecodeResult result;
    // Records are appended one by one, so a count that is wrong costs memory at worst.
    result.records.reserve(count);
    std::size_t index = 0;
    for (element value : array) {
        // emplace_back adds a default record that decode fills in place; if decode fails, clear
        // discards that record along with the earlier ones.
        if (auto error = RecordDecoder(index).decode(value, result.records.emplace_back())) {
            result.records.clear();
            result.error = std::move(error);
            return result;
        }
        ++index;
    }
    return result;
}

// Does a linear search with an exact byte comparison, so "ID" or " id" give nullopt.
std::optional<TopicRecord::CodingKeys> TopicRecord::codingKey(std::string_view stringValue)
{
    for (std::size_t i = 0; i < keyStrings.size(); ++i) {
        if (keyStrings[i] == stringValue)
            return CodingKeys(i);
    }
    return std::nullopt;
}

// There is no integer form, so every integer gives nullopt.
std::optional<TopicRecord::CodingKeys> TopicRecord::codingKey(int)
{
    return std::nullopt;
}

// Precondition: key is one of the five enumerators; any other value cast to CodingKeys would index
// past keyStrings.
std::string_view TopicRecord::stringValue(CodingKeys key)
{
    return keyStrings[std::size_t(key)];
}

// The number of readable bytes that decodeTopicRecordsPadded needs after the data.
std::size_t topicRecordsPadding()
{
    return simdjson::SIMDJSON_PADDING;
}

TopicDecodeResult decodeTopicRecordsPadded(const char *data, std::size_t length)
{
    // Each call gets a new parser, so no results share parser state, at the cost of the parser's
    // allocations on every call.
    simdjson::dom::parser parser;
    return decodeDocument(parser, data, length, true);
}

TopicDecodeResult decodeTopicRecords(std::string_view json)
{
    simdjson::dom::parser parser;
    return decodeDocument(parser, json.data(), json.size(), false);
}

} // namespace zelmora
