// Any text as the save tool's JSON: a clean error, or a record whose JSON reads back the same
// and whose save file reads back to the same record.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/state/SaveDataCodec.h"
#include "game/state/SaveDataJson.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parsed = SaveDataJson::Read({reinterpret_cast<const char*>(data), size});
    if (!parsed) return 0;
    const std::string json = SaveDataJson::Write(*parsed);
    auto again = SaveDataJson::Read(json);
    NV_FUZZ_CHECK(again);
    NV_FUZZ_CHECK(SaveDataJson::Write(*again) == json);
    auto decoded =
        SaveDataCodec::Decode(SaveDataCodec::Encode(*parsed), SaveDataCodec::Legacy::Read);
    NV_FUZZ_CHECK(decoded);
    NV_FUZZ_CHECK(SaveDataJson::Write(decoded->data) == json);
    return 0;
}
