/*
 * Writes a string's byte length low seven bits first, so 300 becomes 0xAC 0x02, then its bytes.
 */
#include "engine/nrbf/ByteWriter.h"

namespace engine::nrbf {

void ByteWriter::LengthPrefixed(std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
        U8(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    Bytes(s);
}

}  // namespace engine::nrbf
