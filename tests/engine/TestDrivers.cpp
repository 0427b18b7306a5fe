// SDL's dummy video and audio drivers for every test, as the test list asks for; kept here
// too because a list of two variables reaches CTest as the first one only. A driver set
// from outside wins.
#include <cstdlib>

namespace {
const bool kDriversSet = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
