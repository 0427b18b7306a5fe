#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine::nrbf {

// A little-endian cursor over bytes that never reads past the end: every read reports
// whether the bytes were there, and a failed read leaves the position unchanged.
class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Position() const { return pos_; }
    size_t Remaining() const { return bytes_.size() - pos_; }
    size_t Size() const { return bytes_.size(); }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    bool ReadU8(uint8_t& v);
    bool ReadI32(int32_t& v);
    // n bytes (n <= 8) as a zero-extended little-endian number.
    bool ReadLE(int n, uint64_t& v);
    bool ReadBytes(size_t n, std::string& out);

    // The 7-bit-encoded length prefix of a string: at most 5 bytes, at most INT32_MAX.
    enum class LengthError { None, Truncated, Malformed };
    LengthError Read7BitLength(uint32_t& length);

  private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};

}  // namespace engine::nrbf
