/*
 * Gives each consent status a fixed text for display; a value outside the enum falls past the
 * switch and reads "unknown".
 */
#include "game/ads/AdTypes.h"

namespace game {

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "unknown";
        case ConsentStatus::NotRequired:
            return "not required";
        case ConsentStatus::Required:
            return "required";
        case ConsentStatus::Obtained:
            return "obtained";
    }
    return "unknown";
}

}  // namespace game
