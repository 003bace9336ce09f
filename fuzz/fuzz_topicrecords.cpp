// Decodes arbitrary bytes as a chapter file: it must never crash, and must either give
// records or a one-line description with no records.
#include "catalogue/topicrecord.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto result = zelmora::decodeTopicRecords(std::string_view(reinterpret_cast<const char *>(data), size));
    if (!result.ok() && (!result.records.empty() || result.error->empty() || result.error->find('\n') != std::string::npos))
        std::abort();
    return 0;
}
