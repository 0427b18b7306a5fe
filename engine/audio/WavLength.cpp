/*
 * Walks a RIFF file's chunks from the front, takes the format from one and divides the data
 * chunk's size by the bytes per frame to get the length. The format must come before the data. The
 * result is filled in along the way, so it counts only when true is returned.
 */
#include "engine/audio/WavLength.h"

namespace engine {
namespace {
// Bytes go through unsigned char, or one above 127 would be sign-extended over the others. The
// caller checks the bounds.
uint32_t Le32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
}

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
}  // namespace

bool ReadPlainWavInfo(const std::string& b, WavInfo& info) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    bool haveFormat = false;
    uint16_t blockAlign = 0;
    // Starts past the 12-byte RIFF header; each round needs a whole 8-byte chunk header.
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = Le32(b, at + 4);
        const size_t body = at + 8;
        if (b.compare(at, 4, "fmt ") == 0) {
            if (size < 16 || body + size > b.size()) return false;
            uint16_t format = Le16(b, body);
            if (format == kExtensible) {
                if (size < 40) return false;
                format = Le16(b, body + 24);  // the sub-format's first two bytes
            }
            const uint16_t bits = Le16(b, body + 14);
            info.channels = Le16(b, body + 2);
            info.rate = static_cast<int>(Le32(b, body + 4));
            blockAlign = Le16(b, body + 12);
            if (!(format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) &&
                !(format == kFloat && bits == 32))
                return false;
            // Stereo at 16 bits must give 2 * 2 = 4. This also rules out zero, which the division
            // below relies on.
            if (info.channels <= 0 || info.rate <= 0 || blockAlign != info.channels * (bits / 8))
                return false;
            haveFormat = true;
        } else if (b.compare(at, 4, "data") == 0) {
            // A cut-short file is SDL's to judge, as it is for every other fault.
            if (!haveFormat || body + size > b.size()) return false;
            // At 4 bytes a frame, 176400 bytes are 44100 frames.
            info.frames = size / blockAlign;
            return true;
        }
        // A 5-byte chunk at 36 puts the next at 36 + 8 + 5 + 1 = 50.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return false;
}

}  // namespace engine
