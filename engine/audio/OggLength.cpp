#include "engine/audio/OggLength.h"

#include <cstring>

namespace engine {
namespace {

constexpr size_t kPageHeader = 27;

uint64_t ReadLE(const std::string& b, size_t at, int bytes) {
    uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// A page header at `at` that fits in the bytes; its total size in `size`.
bool PageAt(const std::string& b, size_t at, size_t& size) {
    if (at + kPageHeader > b.size() || std::memcmp(b.data() + at, "OggS", 4) != 0) return false;
    if (b[at + 4] != 0) return false;  // stream structure version
    size_t segments = static_cast<unsigned char>(b[at + 26]);
    if (at + kPageHeader + segments > b.size()) return false;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i)
        body += static_cast<unsigned char>(b[at + kPageHeader + i]);
    size = kPageHeader + segments + body;
    return at + size <= b.size();
}

}  // namespace

bool ReadOggVorbisInfo(const std::string& b, OggInfo& info, std::string& why) {
    size_t firstSize = 0;
    if (!PageAt(b, 0, firstSize)) {
        why = "the first page is cut short";
        return false;
    }
    size_t segments = static_cast<unsigned char>(b[26]);
    size_t packet = kPageHeader + segments;
    // Identification header: type 1, "vorbis", version (4), channels (1), rate (4).
    if (packet + 16 > firstSize || b[packet] != 1 ||
        std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0) {
        why = "no Vorbis identification header";
        return false;
    }
    uint32_t serial = static_cast<uint32_t>(ReadLE(b, 14, 4));
    info.channels = static_cast<unsigned char>(b[packet + 11]);
    uint64_t rate = ReadLE(b, packet + 12, 4);
    if (info.channels <= 0 || rate == 0 || rate > 768000) {
        why = "invalid channel count or sample rate";
        return false;
    }
    info.rate = static_cast<int>(rate);

    // The last complete page of this stream with a known granule position holds the length.
    bool found = false;
    for (size_t at = b.size() >= kPageHeader ? b.size() - kPageHeader + 1 : 0; at-- > 0;) {
        size_t size = 0;
        if (b[at] != 'O' || !PageAt(b, at, size)) continue;
        if (static_cast<uint32_t>(ReadLE(b, at + 14, 4)) != serial) continue;
        uint64_t granule = ReadLE(b, at + 6, 8);
        if (granule == ~0ull) continue;  // no packet ends on this page
        info.samples = static_cast<int64_t>(granule);
        found = true;
        break;
    }
    if (!found || info.samples < 0) {
        why = "no page gives the stream's length";
        return false;
    }
    return true;
}

}  // namespace engine
