#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct WavInfo {
    int rate = 0;
    int channels = 0;
    int64_t frames = 0;  // samples per channel
};

// The format and length of a plain PCM or floating-point WAV from its chunk headers alone,
// without decoding its samples. False for anything else (a compressed format, a malformed or
// cut-short file), which is left to SDL's own reader to take or refuse.
bool ReadPlainWavInfo(const std::string& bytes, WavInfo& info);

}  // namespace engine
