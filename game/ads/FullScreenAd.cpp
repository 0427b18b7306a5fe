/*
 * Keeps one handler per event, a later one replacing the earlier, and calls a copy made under the
 * lock, so a handler runs unlocked and may register another without deadlock.
 */
#include "game/ads/FullScreenAd.h"

namespace game {

void FullScreenAd::OnAdFullScreenContentClosed(ClosedHandler handler) {
    std::lock_guard lock(mutex_);
    closed_ = std::move(handler);
}

void FullScreenAd::OnAdFullScreenContentFailed(FailedHandler handler) {
    std::lock_guard lock(mutex_);
    failed_ = std::move(handler);
}

void FullScreenAd::RaiseClosed() {
    ClosedHandler h;
    {
        std::lock_guard lock(mutex_);
        h = closed_;
    }
    if (h) h();
}

void FullScreenAd::RaiseFailed(const AdError& error) {
    FailedHandler h;
    {
        std::lock_guard lock(mutex_);
        h = failed_;
    }
    if (h) h(error);
}

}  // namespace game
