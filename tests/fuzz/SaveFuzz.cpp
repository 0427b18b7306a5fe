// Any bytes as a save file: a clean error, or a record that writes and reads back the same.
#include <cstddef>
#include <cstdint>

#include "game/state/SaveDataCodec.h"
#include "game/state/SaveDataJson.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto skipped = SaveDataCodec::Decode({data, size}, SaveDataCodec::Legacy::Skip);
    auto decoded = SaveDataCodec::Decode({data, size}, SaveDataCodec::Legacy::Read);
    if (!decoded) return 0;
    NV_FUZZ_CHECK(skipped);
    const auto bytes = SaveDataCodec::Encode(decoded->data, decoded->layout);
    auto again = SaveDataCodec::Decode(bytes, SaveDataCodec::Legacy::Read);
    NV_FUZZ_CHECK(again);
    NV_FUZZ_CHECK(SaveDataJson::Write(again->data) == SaveDataJson::Write(decoded->data));
    NV_FUZZ_CHECK(SaveDataCodec::Encode(again->data, again->layout) == bytes);
    return 0;
}
