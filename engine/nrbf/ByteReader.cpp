/*
 * Reads integers, raw bytes and length prefixes from a span, checking what remains before moving
 * one shared position.
 */
#include "engine/nrbf/ByteReader.h"

namespace engine::nrbf {

bool ByteReader::ReadU8(uint8_t& v) {
    if (Remaining() < 1) return false;
    v = bytes_[pos_++];
    return true;
}

bool ByteReader::ReadI32(int32_t& v) {
    uint64_t raw;
    if (!ReadLE(4, raw)) return false;
    v = static_cast<int32_t>(static_cast<uint32_t>(raw));
    return true;
}

bool ByteReader::ReadLE(int n, uint64_t& v) {
    // Tested before v is cleared, so a failed read leaves v as it was.
    if (n < 0 || n > 8 || Remaining() < static_cast<size_t>(n)) return false;
    v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += static_cast<size_t>(n);
    return true;
}

bool ByteReader::ReadBytes(size_t n, std::string& out) {
    if (Remaining() < n) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return true;
}

// Joins seven bits per byte, low group first, so 0x80 0x01 gives 128. ReadU8 moves the position as
// it goes, so a failure has to put it back.
ByteReader::LengthError ByteReader::Read7BitLength(uint32_t& length) {
    const size_t start = pos_;
    uint64_t value = 0;
    for (int i = 0; i < 5; ++i) {
        uint8_t b;
        if (!ReadU8(b)) {
            pos_ = start;
            return LengthError::Truncated;
        }
        value |= static_cast<uint64_t>(b & 0x7f) << (7 * i);
        if (!(b & 0x80)) {
            // Five groups can hold 35 bits, hence the 64-bit value and this limit.
            if (value > 0x7fffffffu) break;
            length = static_cast<uint32_t>(value);
            return LengthError::None;
        }
    }
    pos_ = start;
    return LengthError::Malformed;
}

}  // namespace engine::nrbf
