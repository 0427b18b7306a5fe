#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::nrbf {

// Appends little-endian values and length-prefixed strings to a byte buffer.
class ByteWriter {
  public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void I32(int32_t v) { LE(static_cast<uint32_t>(v), 4); }
    void LE(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Bytes(std::string_view s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
    // A string with its 7-bit-encoded byte length in front.
    void LengthPrefixed(std::string_view s);

    std::vector<uint8_t>& Buffer() { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;
};

}  // namespace engine::nrbf
