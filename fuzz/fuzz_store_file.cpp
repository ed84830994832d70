// Any bytes given to the store reader either decode to plain data or are refused with
// StoreFormatError; what decodes writes back in a stable form.
#include <cstdint>
#include <cstdlib>

#include "data/StoreFormat.h"

namespace {

void checkStable(const Value& v) {
    Bytes once = StoreFormat::encode(v);
    Bytes twice = StoreFormat::encode(StoreFormat::decode(once));
    if (once != twice) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        checkStable(StoreFormat::decode(data, size));
    } catch (const StoreFormatError&) {
    }
    try {
        Value v = StoreFormat::decodeFile(data, size);
        if (StoreFormat::decodeFile(StoreFormat::encodeFile(v)).type() != v.type()) std::abort();
    } catch (const StoreFormatError&) {
    }
    return 0;
}
