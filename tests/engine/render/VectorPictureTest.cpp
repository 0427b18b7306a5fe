// Our NanoSVG rasteriser must give SDL_image's bytes: every picture of the game, at sizes
// drawn whole and as bands of rows on several threads. Dashed strokes are the exception:
// SDL_image strokes a path's last dash with whatever its point buffer held before (different
// pixels from run to run); ours prepares it as every other dash, the same in any bands.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Folders.h"
#include "engine/render/VectorPicture.h"

using namespace engine;

namespace {
// SDL_image's raster of the text at that size, as ARGB8888.
SDL_Surface* Reference(const std::string& svg, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!drawn) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(drawn);
    return argb;
}

// The first row whose pixels differ, -1 when none.
int FirstDifferentRow(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0)
            return y;
    return -1;
}

struct Size {
    int width, height, bands;
};

void ExpectSameBytes(const std::string& name, const std::string& svg, const Size& size) {
    SCOPED_TRACE(name + " at " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                 " in " + std::to_string(size.bands) + " bands");
    auto picture = VectorPicture::Parse(svg);
    ASSERT_TRUE(picture);
    SDL_Surface* ours = picture->Rasterise(size.width, size.height, size.bands);
    const bool dashed = svg.find("stroke-dasharray") != std::string::npos;
    SDL_Surface* theirs = dashed ? picture->Rasterise(size.width, size.height, 1)
                                 : Reference(svg, size.width, size.height);
    ASSERT_TRUE(ours && theirs);
    EXPECT_EQ(ours->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    ASSERT_EQ(ours->w, theirs->w);
    ASSERT_EQ(ours->h, theirs->h);
    EXPECT_EQ(FirstDifferentRow(ours, theirs), -1);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
}
}  // namespace

TEST(VectorPictureTest, EveryPictureOfTheGameGivesSdlImagesBytesWholeAndInBands) {
    const Size sizes[] = {
        {0, 0, 1},      // its own size
        {23, 41, 1},    // small and of another aspect: fitted inside
        {300, 300, 3},  // bands meeting inside curves and edges
        {257, 611, 7},  // bands of uneven heights
        {540, 960, 0},  // a full screen, bands as the machine has cores
    };
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folders::Assets() + "/images")) {
        if (entry.path().extension() != ".svg") continue;
        std::string svg;
        ASSERT_TRUE(ReadWholeFile(entry.path().string(), svg));
        for (const Size& size : sizes) ExpectSameBytes(entry.path().filename(), svg, size);
        ++pictures;
    }
    EXPECT_GT(pictures, 50);
}

TEST(VectorPictureTest, StrokesGradientsAndSeeThroughEdgesMatchInManyBands) {
    const std::string svg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="60">
        <defs><radialGradient id="g" cx="40%" cy="30%" r="70%">
        <stop offset="0" stop-color="#ff8000"/><stop offset="1" stop-color="#0040ff" stop-opacity="0.2"/>
        </radialGradient></defs>
        <ellipse cx="45" cy="30" rx="40" ry="25" fill="url(#g)" stroke="#20ff60" stroke-width="3"/>
        <path d="M5 55 Q45 -20 85 55" fill="none" stroke="#ffffff" stroke-opacity="0.5"/>
        </svg>)svg";
    for (int bands : {1, 2, 5, 64})
        ExpectSameBytes("gradients and strokes", svg, {450, 300, bands});
    // A see-through glow over a gradient across (what lies under it changes along each row)
    // and a frame of glowing strokes, clear inside.
    const std::string glow = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="120">
        <defs><linearGradient id="a" x1="0%" y1="0%" x2="100%" y2="0%">
        <stop offset="0" stop-color="#1c0b44"/><stop offset="1" stop-color="#04a50f"/>
        </linearGradient><radialGradient id="b" cx="50%" cy="0%" r="75%">
        <stop offset="0" stop-color="#5a2bb0" stop-opacity="0.35"/>
        <stop offset="1" stop-color="#5a2bb0" stop-opacity="0"/></radialGradient></defs>
        <rect width="80" height="120" fill="url(#a)"/><rect width="80" height="120" fill="url(#b)"/>
        <rect x="6" y="6" width="68" height="108" rx="5" fill="none" stroke="#fff"
        stroke-opacity="0.12" stroke-width="7"/>
        <rect x="6" y="6" width="68" height="108" rx="5" fill="none" stroke="#fff"
        stroke-width="1.5"/></svg>)svg";
    for (int bands : {1, 4}) ExpectSameBytes("a glow over a gradient", glow, {400, 600, bands});
    // A turned glow (its position along a row moves both of its axes) over a vertical gradient
    // in an ellipse, whose rows start and end at other columns with covers between.
    const std::string turned = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="90" height="70">
        <defs><linearGradient id="v" x1="0%" y1="0%" x2="0%" y2="100%">
        <stop offset="0" stop-color="#204080"/><stop offset="1" stop-color="#ffe0a0"/>
        </linearGradient><radialGradient id="t" cx="30%" cy="60%" r="45%"
        gradientTransform="rotate(25) scale(1.3 0.7)">
        <stop offset="0" stop-color="#ff40a0" stop-opacity="0.8"/>
        <stop offset="1" stop-color="#40ffa0" stop-opacity="0.1"/></radialGradient></defs>
        <ellipse cx="45" cy="35" rx="42" ry="30" fill="url(#v)"/>
        <rect x="3" y="2" width="83" height="65" fill="url(#t)"/></svg>)svg";
    for (int bands : {1, 3}) ExpectSameBytes("a turned glow", turned, {451, 353, bands});
    const std::string dashed = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
        <rect x="4" y="4" width="32" height="32" rx="6" fill="none" stroke="#fff"
        stroke-width="3" stroke-dasharray="7,5"/></svg>)";
    for (int bands : {2, 9}) ExpectSameBytes("dashed", dashed, {400, 400, bands});
    ExpectSameBytes("more bands than rows", svg, {9, 6, 50});
}

TEST(VectorPictureTest, TextWithoutAPictureIsRefused) {
    const char* refused[] = {
        "",
        "not a picture",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="10"></svg>)",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="10"></svg>)",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_EQ(VectorPicture::Parse(text), nullptr);
    }
    auto sized = VectorPicture::Parse(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10.2" height="0.5in"></svg>)");
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->width(), 11);  // fractions rounded up, as SDL_image sizes its surface
    EXPECT_EQ(sized->height(), 48);
}
