#pragma once
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteBatch;

// Upright pictures on a renderer that draws on the processor: the picture (nullptr: a plain
// colour) prepared at the exact size of the pixel rectangle and copied onto whole pixels.
// `fill` keeps the left part of it, as a filled bar does. Returns false where that does not
// apply (another renderer), and the caller draws it the usual way.
bool DrawExact(SpriteBatch& batch, Sprite* picture, Vec2 topLeft, Vec2 bottomRight, Color color,
               bool mirrorX = false, bool mirrorY = false, float fill = 1);

// The same for a nine-sliced picture: borders of these pixel widths around a stretched middle.
bool DrawExactSliced(SpriteBatch& batch, Sprite& picture, Vec2 topLeft, Vec2 bottomRight,
                     const Sprite::Slices& slices, Color color);

// A turned picture: its corners as drawn (top-left, top-right, bottom-left of the picture).
bool DrawExactTurned(SpriteBatch& batch, Sprite& picture, Vec2 topLeft, Vec2 topRight,
                     Vec2 bottomLeft, Color color);

// A picture whose size keeps changing (a zoom, a pulse), stretched from `a` to `b` (corners
// as drawn; `a` right of or below `b` mirrors it) by the engine from a raster of it kept among
// its looks, of at least pixelWidth x pixelHeight; false where that does not apply.
bool DrawStretched(SpriteBatch& batch, Sprite& picture, Vec2 a, Vec2 b, float pixelWidth,
                   float pixelHeight, Color color);

// The picture's white look of `size` x `size` pixels with its top-left at (x, y), the colour
// applied at draw time: sparks, each fading to a colour of its own.
bool DrawExactColoured(SpriteBatch& batch, Sprite& picture, int x, int y, int size, Color color);

}  // namespace engine
