// Decoding a 20 MB chapter file of synthetic records, against simdjson alone parsing the
// same bytes and walking every member.
#include "catalogue/topicrecord.h"
#include "timing.h"

#include <simdjson.h>

namespace {

// Builds a JSON array by appending whole records until the text reaches targetBytes, so it ends at
// most one record past it; each record has an id, a numbered title, a detail of four copies of an
// HTML body holding escaped quotes and a newline escape, an order of id times ten and an extra
// array.
std::string syntheticChapter(std::size_t targetBytes)
{
    std::string json = "[";
    const std::string body =
        "<h3>\xd8\xb9\xd9\x86\xd9\x88\xd8\xa7\xd9\x86</h3><p>"
        "\xd9\x86\xd8\xb5 \xd9\x82\xd8\xb5\xd9\x8a\xd8\xb1 \\\"\xd9\x85\xd8\xb6\xd8\xad\xd9\x83\\\" "
        "with <b>markup</b> and a picture <img src=\\\"cup.svg\\\"></p>\\n<table><tr><td>1</td></tr></table>";
    for (std::int64_t id = 1; json.size() < targetBytes; ++id) {
        if (id > 1)
            json += ',';
        json += "{\"id\":" + std::to_string(id) + ",\"title\":\"\xd8\xb9\xd9\x86\xd9\x88\xd8\xa7\xd9\x86 " +
                std::to_string(id) + "\",\"detail\":\"";
        for (int i = 0; i < 4; ++i)
            json += body;
        json += "\"";
        // parentid cycles with the id: id 3 points to 2, id 4 is null, and id 5 has none at all,
        // so the file holds all three forms.
        if (id % 3 == 0)
            json += ",\"parentid\":" + std::to_string(id - 1);
        else if (id % 3 == 1)
            json += ",\"parentid\":null";
        json += ",\"order\":" + std::to_string(id * 10) + ",\"extra\":[true,1.5]}";
    }
    json += "]";
    return json;
}

// Visits every value below `element`; returns a checksum so nothing is optimised away.
std::size_t walk(simdjson::dom::element element)
{
    using simdjson::dom::element_type;
    // Strings and object keys add their length, integers add their value, and any other value adds
    // 1; value_unsafe is reached only after type() has matched.
    switch (element.type()) {
    case element_type::ARRAY: {
        std::size_t sum = 0;
        simdjson::dom::array array = element.get_array().value_unsafe();
        for (auto child : array)
            sum += walk(child);
        return sum;
    }
    case element_type::OBJECT: {
        std::size_t sum = 0;
        simdjson::dom::object object = element.get_object().value_unsafe();
        for (auto field : object)
            sum += field.key.size() + walk(field.value);
        return sum;
    }
    case element_type::STRING:
        return element.get_string().value_unsafe().size();
    case element_type::INT64:
        return std::size_t(element.get_int64().value_unsafe());
    default:
        return 1;
    }
}

} // namespace

int main()
{
    // 20u << 20 is 20,971,520 bytes; simdjson needs padding past the end, so both sides read the
    // same padded copy.
    const std::string json = syntheticChapter(20u << 20);
    const simdjson::padded_string padded(json);
    std::size_t records = 0, checksum = 0;

    const bool met = zelmora::bench::compare(
        "decode 20 MB chapter file vs bare simdjson parse and walk", 11,
        [&] {
            return zelmora::bench::timeMs([&] {
                auto result = zelmora::decodeTopicRecordsPadded(padded.data(), padded.size());
                if (!result.ok())
                    std::abort();
                records = result.records.size();
            });
        },
        [&] {
            return zelmora::bench::timeMs([&] {
                // The parser is made inside the timed work, so its setup counts on the bare side
                // in every run.
                simdjson::dom::parser parser;
                simdjson::dom::element root;
                if (parser.parse(padded).get(root) != simdjson::SUCCESS)
                    std::abort();
                checksum += walk(root);
            });
        },
        1.5);
    // Both sides did their work: every record decoded, every member visited.
    return met && records > 10000 && checksum > 0 ? 0 : 1;
}
