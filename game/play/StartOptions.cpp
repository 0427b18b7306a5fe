/*
 * Holds the program's one StartOptions, made with its defaults on first use.
 */
#include "game/play/StartOptions.h"

namespace game {

StartOptions& Options() {
    static StartOptions options;
    return options;
}

}  // namespace game
