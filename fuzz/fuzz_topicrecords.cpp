// Decodes arbitrary bytes as a chapter file through both entry points: the one that
// copies the bytes, and the padded one that the app's loader uses on a whole-file read.
// Neither may crash; each must give records or a one-line description with no records
// (saying where, when the text is not JSON), and both must give the same outcome.
#include "catalogue/topicrecord.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(const zelmora::TopicDecodeResult &result)
{
    if (!result.ok() &&
        (!result.records.empty() || result.error->empty() || result.error->find('\n') != std::string::npos))
        std::abort();
    // What the parser rejects, the second reading places.
    if (!result.ok() && result.error->starts_with("not valid JSON: ") &&
        result.error->find(" around line ") == std::string::npos)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto copied = zelmora::decodeTopicRecords(std::string_view(reinterpret_cast<const char *>(data), size));
    check(copied);

    // As the loader reads a file: the bytes followed by the parser's padding, which is
    // filled with something other than zeros so that a read past the end shows.
    std::vector<char> padded(size + zelmora::topicRecordsPadding(), '"');
    if (size > 0)
        std::memcpy(padded.data(), data, size);
    const auto inPlace = zelmora::decodeTopicRecordsPadded(padded.data(), size);
    check(inPlace);
    if (inPlace.records != copied.records || inPlace.error != copied.error)
        std::abort();
    return 0;
}
