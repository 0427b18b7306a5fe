/*
 * Builds one overlay shared by the view and the service; settings are copied, so later changes to
 * Current() have no effect.
 */
#include "game/ads/ShippedAdService.h"

#include "game/ads/AdOverlayView.h"
#include "game/ads/OverlayAdService.h"

namespace game {

std::shared_ptr<AdService> MakeShippedAdService() {
    auto overlay = std::make_shared<AdOverlay>();
    AdOverlayView::Create(overlay);
    return std::make_shared<OverlayAdService>(AdServiceSettings::Current(), overlay);
}

}  // namespace game
