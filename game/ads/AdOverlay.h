#pragma once
#include <cstdint>
#include <deque>
#include <functional>

namespace game {

// What the in-game advertising service shows full-screen, one item at a time: an interstitial
// that can be closed after a countdown, a rewarded video that earns its reward when watched to
// the end, and the consent question. Only the logic: AdOverlayView draws it and feeds it the
// player's actions. Main thread only; callbacks run after the state has moved on.
class AdOverlay {
  public:
    enum class Kind { None, Interstitial, Rewarded, Consent };

    void ShowInterstitial(float countdown, std::function<void()> onClosed);
    void ShowRewarded(float length, std::function<void()> onEarned, std::function<void()> onClosed);
    void ShowConsent(std::function<void(bool personalised)> onAnswer,
                     std::function<void()> onDismissed);

    // Advances the shown item's clock by real (unscaled) time.
    void Tick(float seconds);

    // The player's actions.
    void Close();                    // close button: ignored until closing is allowed
    void Answer(bool personalised);  // a consent choice
    void Dismiss();                  // back key: closes what can be closed, the form unanswered

    Kind kind() const { return items_.empty() ? Kind::None : items_.front().kind; }
    bool showing() const { return !items_.empty(); }
    // Seconds until the interstitial can be closed or the video earns its reward.
    float remaining() const;
    // How much of the countdown or the video has passed, 0..1.
    float progress() const;
    bool canClose() const;
    bool rewardEarned() const { return !items_.empty() && items_.front().earned; }
    int waiting() const { return items_.empty() ? 0 : static_cast<int>(items_.size()) - 1; }
    // Changes whenever another item comes on screen.
    uint64_t serial() const { return serial_; }

  private:
    struct Item {
        Kind kind = Kind::None;
        float length = 0;
        float elapsed = 0;
        bool earned = false;
        std::function<void()> onEarned;
        std::function<void()> onClosed;
        std::function<void(bool)> onAnswer;
    };
    void Push(Item item);
    Item Pop();

    std::deque<Item> items_;
    uint64_t serial_ = 0;
};

}  // namespace game
