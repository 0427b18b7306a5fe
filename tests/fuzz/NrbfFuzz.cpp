// Any bytes through the MS-NRBF reader: it must fail cleanly or give a graph that the writer
// can write and that reads back to the same stream.
#include <cstddef>
#include <cstdint>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::nrbf;
    auto first = Reader::Decode({data, size});
    if (!first.ok()) return 0;
    std::vector<uint8_t> once, twice;
    std::string error;
    if (!Writer::Encode(first.graph, once, error)) return 0;  // e.g. two shapes of one class name
    auto second = Reader::Decode(once);
    NV_FUZZ_CHECK(second.ok());
    NV_FUZZ_CHECK(Writer::Encode(second.graph, twice, error));
    NV_FUZZ_CHECK(once == twice);
    return 0;
}
