#pragma once

namespace engine {

// SDL's large blocks (surfaces, the software renderer's textures, glyph pages) arrive with
// their pages already in place, faulted in by several threads at once. Each page of a fresh
// block costs a fault when first written, and the first frame writes tens of megabytes of
// them on the main thread: at full HD the background's texture alone cost over 3 ms. The
// blocks themselves still come from the C library's allocator, as with SDL's own functions,
// so blocks allocated before the switch are freed as ever. Call before the window opens; a
// second call does nothing. Not in the browser, which has no threads to spare.
void SpreadPixelPageFaults();
// Ends it once the first frames are on screen: in play, the large blocks are SDL's
// temporaries of a scaled copy, made and freed in every frame of a zoom, where handing each
// to the helpers cost more than their faults.
void StopSpreadingPixelPageFaults();

// While one lives, this thread's SDL blocks come without that: for a caller whose own threads
// write every page at once anyway (the vector rasteriser's bands).
class PixelFaultsLeftToCaller {
  public:
    PixelFaultsLeftToCaller();
    ~PixelFaultsLeftToCaller();
    PixelFaultsLeftToCaller(const PixelFaultsLeftToCaller&) = delete;
    PixelFaultsLeftToCaller& operator=(const PixelFaultsLeftToCaller&) = delete;

  private:
    bool before_;
};

}  // namespace engine
