#pragma once
#include <cstddef>
#include <cstdint>
#include <thread>

namespace engine {

// Memory for the pixels of prepared looks, handed out and taken back without going to the
// heap once play has warmed up: a volley makes and drops looks (a streak at each new angle)
// every few frames. Blocks come in size classes a quarter of a doubling apart, carved from
// large chunks of address space that the system backs only as they are written; a block given
// back waits for the next look of its class. Blocks larger than a chunk can spare go to the
// heap. Used from the thread that draws.
class PixelPool {
  public:
    static PixelPool& Shared();

    // Room for `words` 32-bit words; nullptr when out of memory.
    uint32_t* Take(size_t words);
    // Takes back a block from Take of that many words.
    void Give(uint32_t* block, size_t words);
    // Whether a block taken for `words` can be given back as one of `fewer`.
    static bool SameBlock(size_t words, size_t fewer);
    // Once a frame: a large block given back and not taken again since the frame before goes
    // back to the system.
    void EndFrame();
    size_t spareBytes() const { return spare_ ? spareWords_ * sizeof(uint32_t) : 0; }
    // Makes the spare a fresh block of `words` whose pages a thread of its own writes in the
    // meantime: the first large look (a full-screen backdrop, in the first drawn frame) takes
    // it without its 2,000 faults, which the thread took while the first frame waited for the
    // display. It lasts kPreparedFrames frame ends. Nothing in the browser, which has no
    // thread to spare.
    void PrepareSpare(size_t words);
    static constexpr int kPreparedFrames = 30;
    static constexpr int kGivenFrames = 2;  // a spare given back lasts this many frame ends

    static constexpr int kClasses = 96;

  private:
    PixelPool() = default;
    struct FreeBlock {
        FreeBlock* next;
    };
    FreeBlock* free_[kClasses] = {};
    static constexpr int kMostChunks = 64;
    char* chunks_[kMostChunks] = {};
    int chunkCount_ = 0;
    char* bump_ = nullptr;  // the unused rest of the newest chunk
    size_t bumpLeft_ = 0;
    // The last large block given back, its pages still in place, for the next large look of
    // its size or smaller, down to half: each page of a fresh one costs a fault at its first
    // write (a full-screen look's 2,000 of them, several milliseconds), and large looks come
    // in the same frames (a level's backdrop is made and kept as runs, then its border).
    uint32_t* spare_ = nullptr;
    size_t spareWords_ = 0;
    int spareFrames_ = 0;  // ends of frame it has waited through
    int spareLife_ = kGivenFrames;  // frame ends it lasts
    std::thread preparing_;  // writing the prepared spare's pages
    void SpareReady();       // waits for that
    void DropSpare();
};

}  // namespace engine
