// Feeds arbitrary bytes to the history-document decoder: it must accept or reject,
// never crash or hang, and whatever it accepts must survive a write and re-read.
#include "store/Document.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto decoded = DocumentCodec::decode(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!decoded)
        return 0;
    const auto again = DocumentCodec::decode(DocumentCodec::encode(decoded->clips, decoded->boards));
    // NaN dates cannot come from JSON, so equality must hold exactly.
    if (!again || !(*again == *decoded))
        std::abort();
    return 0;
}
