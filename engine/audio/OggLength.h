#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct OggInfo {
    int rate = 0;
    int channels = 0;
    int64_t samples = 0;  // per channel: the last page's granule position
};

// Reads the sample rate and channel count from the Vorbis identification header and the
// length from the last page of the stream; false with a reason when the bytes are not that.
bool ReadOggVorbisInfo(const std::string& bytes, OggInfo& info, std::string& why);

}  // namespace engine
