// A plain WAV's length comes from its headers; anything else is left to SDL's reader.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/WavLength.h"
#include "engine/core/Folders.h"

using namespace engine;

namespace {
// Low byte first, and only as many bytes as asked for: Le(4000, 4) gives A0 0F 00 00.
std::string Le(uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// The size field holds the body's length without the padding, as RIFF wants. Chunk("LIST", "abc")
// says 3 but takes 12 bytes, so a reader that does not skip the padding byte misses the next
// chunk.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id + Le(static_cast<uint32_t>(body.size()), 4) + body;
    if (body.size() & 1) c += '\0';
    return c;
}

// The 16-byte body of a "fmt " chunk. 16-bit stereo has blocks of 2 * 16 / 8 = 4 bytes; the 4-bit
// mono case gets 0 by integer division.
std::string Format(int format, int channels, int rate, int bits) {
    const int align = channels * bits / 8;
    return Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) +
           Le(bits, 2);
}

// The real format sits in the first two bytes of the sub-format. The 22 counts what follows it: 2
// + 4 + 2 + 14 bytes.
std::string Extensible(int subFormat, int channels, int rate, int bits) {
    return Format(0xFFFE, channels, rate, bits) + Le(22, 2) + Le(bits, 2) + Le(3, 4) +
           Le(subFormat, 2) + std::string(14, '\x01');
}

// The size counts "WAVE" and the chunks, but not the 8 bytes before them, hence the 4.
std::string Riff(const std::string& chunks) {
    return "RIFF" + Le(static_cast<uint32_t>(chunks.size() + 4), 4) + "WAVE" + chunks;
}

// The rate, channels and frames are compared only where plain is true.
struct Case {
    const char* what;
    std::string bytes;
    bool plain;
    int rate, channels;
    int64_t frames;
};
}  // namespace

TEST(WavLengthTest, PlainWavsAreMeasuredFromTheirHeadersAndTheRestLeftToSdl) {
    const std::string pcm16 = Format(1, 2, 44100, 16);
    // Frames are the data bytes over the block size, rounded down: 4000 / 4 = 1000, 60 / 6 = 10,
    // and 7 / 4 = 1. In the block size case, offset 12 is where Format puts that field; its 12
    // data bytes divide by both 3 and 4, so only the mismatch itself can rule the file out.
    const Case cases[] = {
        {"16-bit stereo", Riff(Chunk("fmt ", pcm16) + Chunk("data", std::string(4000, 'x'))), true,
         44100, 2, 1000},
        {"a list chunk of odd size first",
         Riff(Chunk("LIST", "abc") + Chunk("fmt ", pcm16) + Chunk("data", std::string(40, 'x'))),
         true, 44100, 2, 10},
        {"a trailing part of a frame", Riff(Chunk("fmt ", pcm16) + Chunk("data", "1234567")), true,
         44100, 2, 1},
        {"32-bit float mono",
         Riff(Chunk("fmt ", Format(3, 1, 22050, 32)) + Chunk("data", std::string(88, 'x'))), true,
         22050, 1, 22},
        {"extensible PCM",
         Riff(Chunk("fmt ", Extensible(1, 2, 48000, 24)) + Chunk("data", std::string(60, 'x'))),
         true, 48000, 2, 10},
        {"IMA ADPCM",
         Riff(Chunk("fmt ", Format(0x11, 1, 22050, 4)) + Chunk("data", std::string(64, 'x'))),
         false, 0, 0, 0},
        {"data before its format", Riff(Chunk("data", std::string(8, 'x')) + Chunk("fmt ", pcm16)),
         false, 0, 0, 0},
        {"samples cut short",
         Riff(Chunk("fmt ", pcm16)) + "data" + Le(4000, 4) + std::string(100, 'x'), false, 0, 0, 0},
        {"no data chunk", Riff(Chunk("fmt ", pcm16)), false, 0, 0, 0},
        {"a block size that is not the frame's",
         Riff(Chunk("fmt ", Format(1, 2, 44100, 16).replace(12, 2, Le(3, 2))) +
              Chunk("data", std::string(12, 'x'))),
         false, 0, 0, 0},
        {"not RIFF", "OggS and so on", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavInfo info;
        // A wrong answer ends the test here, before fields that may not have been filled are
        // compared.
        ASSERT_EQ(ReadPlainWavInfo(c.bytes, info), c.plain);
        if (!c.plain) continue;
        EXPECT_EQ(info.rate, c.rate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.frames, c.frames);
    }
}

// Their lengths from the headers are those SDL's reader gives by decoding them.
TEST(WavLengthTest, TheGamesSoundsAreAllPlainAndMeasureAsSdlDecodesThem) {
    for (const char* name : {"block_hit", "click", "coin", "explode", "music", "win"}) {
        SCOPED_TRACE(name);
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(Folders::Assets() + "/sounds/" + name + ".wav", bytes));
        WavInfo info;
        ASSERT_TRUE(ReadPlainWavInfo(bytes, info));
        SDL_AudioSpec decoded;
        Uint8* samples = nullptr;
        Uint32 length = 0;
        // The 1 makes SDL close the stream it reads from. The samples it allocates are freed just
        // below, as only their length and format are needed.
        ASSERT_TRUE(SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())),
                                   1, &decoded, &samples, &length));
        SDL_FreeWAV(samples);
        EXPECT_EQ(info.rate, decoded.freq);
        EXPECT_EQ(info.channels, decoded.channels);
        // SDL's length is in bytes, so it is divided by the decoded frame's size, for 16-bit
        // stereo 16 / 8 * 2 = 4.
        EXPECT_EQ(info.frames, length / (SDL_AUDIO_BITSIZE(decoded.format) / 8 * decoded.channels));
    }
}
