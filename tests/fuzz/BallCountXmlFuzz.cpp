// Any text as the ball-count file: a clean error, or counts that write and read back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/state/LevelXmlReader.h"
#include "game/state/LevelXmlWriter.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto counts = LevelXmlReader::ParseBallCount({reinterpret_cast<const char*>(data), size});
    if (!counts) return 0;
    auto again = LevelXmlReader::ParseBallCount(LevelXmlWriter::Write(*counts));
    NV_FUZZ_CHECK(again);
    NV_FUZZ_CHECK(*again->LevelBallCount == *counts->LevelBallCount);
    return 0;
}
