/*
 * Keeps adverts and consent questions in a queue whose front item is the one on screen, while
 * later items wait with their clocks still. The Show calls append, Tick advances the front item,
 * and closing, answering or dismissing pops it before its callback runs, so that callback sees the
 * next state and may queue more.
 */
#include "game/ads/AdOverlay.h"

#include <algorithm>

namespace game {

void AdOverlay::Push(Item item) {
    item.length = std::max(0.0f, item.length);
    items_.push_back(std::move(item));
    // Only an item pushed onto an empty queue comes on screen at once: showing A gives serial 1,
    // adding B leaves it at 1, and popping A makes it 2.
    if (items_.size() == 1) ++serial_;
}

// The queue must not be empty; callers make sure by checking kind() or canClose() first.
AdOverlay::Item AdOverlay::Pop() {
    Item item = std::move(items_.front());
    items_.pop_front();
    ++serial_;
    return item;
}

void AdOverlay::ShowInterstitial(float countdown, std::function<void()> onClosed) {
    Item item;
    item.kind = Kind::Interstitial;
    item.length = countdown;
    item.onClosed = std::move(onClosed);
    Push(std::move(item));
}

void AdOverlay::ShowRewarded(float length, std::function<void()> onEarned,
                             std::function<void()> onClosed) {
    Item item;
    item.kind = Kind::Rewarded;
    item.length = length;
    item.onEarned = std::move(onEarned);
    item.onClosed = std::move(onClosed);
    Push(std::move(item));
}

void AdOverlay::ShowConsent(std::function<void(bool)> onAnswer, std::function<void()> onDismissed) {
    Item item;
    item.kind = Kind::Consent;
    item.onAnswer = std::move(onAnswer);
    item.onClosed = std::move(onDismissed);
    Push(std::move(item));
}

void AdOverlay::Tick(float seconds) {
    if (items_.empty() || seconds <= 0) return;
    Item& item = items_.front();
    if (item.kind == Kind::Consent) return;
    item.elapsed = std::min(item.length, item.elapsed + seconds);
    if (item.kind == Kind::Rewarded && !item.earned && item.elapsed >= item.length) {
        item.earned = true;
        // Runs a copy, because the callback may close the overlay, which would destroy the stored
        // function while it runs.
        if (auto earned = item.onEarned) earned();
    }
}

float AdOverlay::remaining() const {
    if (items_.empty()) return 0;
    const Item& item = items_.front();
    return std::max(0.0f, item.length - item.elapsed);
}

float AdOverlay::progress() const {
    if (items_.empty()) return 0;
    const Item& item = items_.front();
    // A zero length counts as complete, which also avoids dividing by zero.
    return item.length > 0 ? item.elapsed / item.length : 1.0f;
}

bool AdOverlay::canClose() const {
    switch (kind()) {
        case Kind::Interstitial:
            return remaining() <= 0;
        case Kind::Rewarded:
            return true;  // early means no reward
        default:
            return false;
    }
}

void AdOverlay::Close() {
    if (!canClose()) return;
    Item item = Pop();
    if (item.onClosed) item.onClosed();
}

void AdOverlay::Answer(bool personalised) {
    if (kind() != Kind::Consent) return;
    Item item = Pop();
    if (item.onAnswer) item.onAnswer(personalised);
}

void AdOverlay::Dismiss() {
    if (kind() == Kind::Consent) {
        Item item = Pop();
        if (item.onClosed) item.onClosed();
        return;
    }
    Close();
}

}  // namespace game
