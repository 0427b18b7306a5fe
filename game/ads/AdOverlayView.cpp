/*
 * Builds the full-screen advert and consent panels once, then redraws them every frame from the
 * state of the shared AdOverlay. Buttons and the Escape key only call the model; the next Refresh
 * shows the result. Update freezes the game, passes on Escape and advances the model's clock, and
 * LateUpdate either renews the freeze or lifts it. The saved time scale and the count of covering
 * views change only in HoldTime and ReleaseTime, which must stay paired.
 */
#include "game/ads/AdOverlayView.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ads/AdOverlay.h"

namespace game {
namespace {
using engine::Color;
using engine::UIFactory;
using engine::Vec2;

constexpr Color kShade = Color::FromBytes(0x05, 0x03, 0x12, 235);
constexpr Color kPanel = Color::FromBytes(0x1B, 0x15, 0x40, 250);
constexpr Color kRim = Color::FromBytes(0x8C, 0x7C, 0xFF, 160);
constexpr Color kText = Color::FromBytes(0xFF, 0xFF, 0xFF);
constexpr Color kSoft = Color::FromBytes(0xBC, 0xB4, 0xE8);
constexpr Color kCyan = Color::FromBytes(0x00, 0xE5, 0xFF);
constexpr Color kGold = Color::FromBytes(235, 165, 0);
constexpr Color kYes = Color::FromBytes(0x00, 0xA8, 0xC8);
constexpr Color kNo = Color::FromBytes(0x4A, 0x3C, 0xB8);

// Gives the sprite an equal border on all four sides for stretching, but only when it has none, so
// a border that came with the image is kept. A sprite that failed to load is passed on as it is.
engine::SpriteRef Sliced(const char* path, float inset) {
    engine::SpriteRef s = engine::Sprite::Load(path);
    if (s && !s->border().any()) s->SetBorder(inset, inset, inset, inset);
    return s;
}

engine::RectTransform* Rect(engine::Component* c) {
    return c->gameObject().GetComponent<engine::RectTransform>();
}

// A label anchored across the panel's width at a height from its top.
engine::Text* Label(engine::GameObject* parent, const char* name, const std::string& text, int size,
                    float top, float height, Color color) {
    engine::Text* t = UIFactory::CreateText(parent, name, text, size, {0, height});
    auto* rt = Rect(t);
    rt->SetAnchors({0, 1}, {1, 1});
    rt->pivot = {0.5f, 1};
    // The anchors span the panel, so the width here is relative: on a 920 wide panel the label is
    // 920 - 120 = 800 wide, leaving 60 free on each side.
    rt->sizeDelta = {-120, height};
    rt->SetAnchoredPosition({0, -top});
    t->color = color;
    t->alignment = engine::TextAnchor::MiddleCenter;
    return t;
}

// Places a button by the distance of its lower edge from the panel's bottom. Buttons are 150 high,
// so one at 70 ends at 220 and the next at 250 leaves a gap of 30.
engine::Button* WideButton(engine::GameObject* parent, const char* name, const std::string& label,
                           Color face, float bottom) {
    engine::Button* b =
        UIFactory::CreateButton(parent, name, label, Sliced("images/button", 32), {700, 150});
    auto* rt = Rect(b);
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->pivot = {0.5f, 0};
    rt->SetAnchoredPosition({0, bottom});
    // The face colour and the label style are applied only if the factory's button has those
    // parts.
    if (auto* img = b->gameObject().GetComponent<engine::Image>()) img->color = face;
    if (auto* text = b->gameObject().GetComponentInChildren<engine::Text>()) {
        text->color = kText;
        text->fontSize = 48;
        text->bestFit = true;
        text->minSize = 28;
        text->maxSize = 48;
    }
    return b;
}

engine::GameObject* Panel(engine::GameObject* parent, const char* name, Vec2 size) {
    engine::Image* panel =
        UIFactory::CreateImage(parent, name, Sliced("images/panel", 32), kPanel, size);
    engine::Image* rim = UIFactory::CreateImage(&panel->gameObject(), "Rim",
                                                Sliced("images/panel_outline", 32), kRim);
    Rect(rim)->Stretch(-12, -12, -12, -12);
    // The rim lies over the panel as decoration, so it must not take touches itself.
    rim->raycastTarget = false;
    return &panel->gameObject();
}
}  // namespace

namespace {
// A count rather than a flag, so one view letting go does not hide that another still covers the
// screen. Each view adds at most one, guarded by its frozen_.
int gCovering = 0;  // views whose overlay is on screen
}  // namespace

bool AdOverlayView::Covering() {
    return gCovering > 0;
}

// The overlay must not be null, since Build's listeners and Refresh use it unchecked. The view
// sits on the canvas object itself, so it goes wherever that surviving object goes.
AdOverlayView* AdOverlayView::Create(std::shared_ptr<AdOverlay> overlay) {
    engine::Canvas* canvas = UIFactory::CreateCanvas("AdOverlay", kSortingOrder);
    engine::GameObject::DontDestroyOnLoad(&canvas->gameObject());
    return canvas->gameObject().AddComponent<AdOverlayView>(std::move(overlay));
}

void AdOverlayView::Awake() {
    Build();
    // Brings the freshly built panels in line with the model at once, so an empty overlay starts
    // hidden instead of covering the screen until the first Update.
    Refresh();
}

void AdOverlayView::Build() {
    // The shade catches every touch on the screen while anything is shown.
    engine::Image* shade = UIFactory::CreateImage(&gameObject(), "Shade", nullptr, kShade);
    Rect(shade)->Stretch(0, 0, 0, 0);
    // Both panels hang below the shade, so switching this one object hides everything. The view is
    // on the parent canvas object and keeps updating while the shade is off, which it needs in
    // order to notice the next item.
    root_ = &shade->gameObject();

    advertPanel_ = Panel(root_, "Advert", {920, 1240});
    advertTag_ = Label(advertPanel_, "Tag", "", 40, 60, 60, kCyan);
    engine::Image* icon = UIFactory::CreateImage(
        advertPanel_, "Picture", engine::Sprite::Load("images/icon_star"), kGold, {300, 300});
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    Rect(icon)->SetAnchors({0.5f, 1}, {0.5f, 1});
    Rect(icon)->pivot = {0.5f, 1};
    Rect(icon)->SetAnchoredPosition({0, -150});
    advertTitle_ = Label(advertPanel_, "Title", "", 72, 480, 110, kText);
    advertTitle_->bold = true;
    advertBody_ = Label(advertPanel_, "Body", "", 44, 600, 200, kSoft);
    countdown_ = Label(advertPanel_, "Countdown", "", 46, 820, 70, kText);
    engine::Image* track =
        UIFactory::CreateImage(advertPanel_, "Progress", Sliced("images/slider_track", 16),
                               Color::FromBytes(60, 60, 90), {700, 40});
    Rect(track)->SetAnchors({0.5f, 1}, {0.5f, 1});
    Rect(track)->pivot = {0.5f, 1};
    Rect(track)->SetAnchoredPosition({0, -910});
    // The track object is kept as well as its fill, because Refresh shows or hides the whole bar
    // depending on the kind of advert.
    progressBar_ = &track->gameObject();
    progress_ = UIFactory::CreateImage(progressBar_, "Fill", engine::Sprite::White(), kGold);
    Rect(progress_)->Stretch(8, 12, 8, 12);
    // Filled lets Refresh show the progress through fillAmount alone, without resizing the bar.
    progress_->type = engine::ImageType::Filled;
    closeButton_ = WideButton(advertPanel_, "Close", "Close", kNo, 70);
    // Kept because the caption changes between closing and skipping while a rewarded video runs.
    closeLabel_ = closeButton_->gameObject().GetComponentInChildren<engine::Text>();
    closeButton_->onClick.AddListener([this] { overlay_->Close(); });

    consentPanel_ = Panel(root_, "Consent", {920, 1320});
    Label(consentPanel_, "Title", "Your privacy", 72, 80, 110, kText)->bold = true;
    engine::Text* question = Label(consentPanel_, "Question",
                                   "Neon Volley is free thanks to adverts.\n\n"
                                   "May our advertising partner use data from this device "
                                   "to choose adverts that suit you?\n\n"
                                   "You can play either way, and the free gold stays the same.",
                                   46, 230, 600, kSoft);
    question->wrap = true;
    yesButton_ = WideButton(consentPanel_, "Yes", "Yes, personalised adverts", kYes, 250);
    noButton_ = WideButton(consentPanel_, "No", "No, general adverts only", kNo, 70);
    // Both choices go through Answer, which pops the form before reporting true or false; leaving
    // by Escape runs the dismissal callback instead.
    yesButton_->onClick.AddListener([this] { overlay_->Answer(true); });
    noButton_->onClick.AddListener([this] { overlay_->Answer(false); });
}

void AdOverlayView::Update() {
    if (overlay_->showing()) {
        HoldTime();
        // Dismiss comes before Tick, so an Escape in the frame where a video would finish still
        // closes it unearned. If it empties the queue, the Tick below does nothing.
        if (engine::Input::GetKeyDown(engine::Key::Escape)) overlay_->Dismiss();
        // Real time: the game beneath stands still.
        overlay_->Tick(engine::Time::unscaledDeltaTime);
    }
    Refresh();
}

void AdOverlayView::LateUpdate() {
    // Also here: something shown during this frame freezes the game from the next one, and a
    // time scale the game set this frame (a scene starting) is kept for later.
    if (overlay_->showing())
        HoldTime();
    else
        ReleaseTime();
}

void AdOverlayView::OnDestroy() {
    // The count is shared by all views and the time scale is global, so a view destroyed while
    // covering must give both back or the game would stay frozen.
    ReleaseTime();
}

void AdOverlayView::HoldTime() {
    // Only the first call of a freeze counts the view and saves the scale; later calls look for
    // changes. With the game at 1, 1 is saved and 0 set; if a scene then sets 0.5, the next call
    // saves 0.5 and sets 0 again, and the release restores 0.5.
    if (!frozen_) {
        frozen_ = true;
        ++gCovering;
        savedTimeScale_ = engine::Time::timeScale;
    } else if (engine::Time::timeScale != 0) {
        savedTimeScale_ = engine::Time::timeScale;  // the game changed it beneath the overlay
    }
    engine::Time::timeScale = 0;
}

void AdOverlayView::ReleaseTime() {
    // LateUpdate calls this in every frame with nothing shown, so without this check the count
    // would fall below zero and the game's own time scale would be overwritten.
    if (!frozen_) return;
    frozen_ = false;
    --gCovering;
    engine::Time::timeScale = savedTimeScale_;
}

void AdOverlayView::Refresh() {
    const AdOverlay::Kind kind = overlay_->kind();
    const bool advert = kind == AdOverlay::Kind::Interstitial || kind == AdOverlay::Kind::Rewarded;
    // Active states are set only when they differ, as this runs every frame.
    if (root_->activeSelf() != overlay_->showing()) root_->SetActive(overlay_->showing());
    if (advertPanel_->activeSelf() != advert) advertPanel_->SetActive(advert);
    const bool consent = kind == AdOverlay::Kind::Consent;
    if (consentPanel_->activeSelf() != consent) consentPanel_->SetActive(consent);
    // The rest concerns adverts only. The serial seen is left alone here, so an advert that
    // follows a consent form still counts as new.
    if (!advert) return;

    const bool rewarded = kind == AdOverlay::Kind::Rewarded;
    // Texts that stay fixed for one advert are set once per serial. Comparing the kind would miss
    // two interstitials in a row, and the first item ever shown has serial 1 against the initial
    // 0.
    if (shownSerial_ != overlay_->serial()) {
        shownSerial_ = overlay_->serial();
        advertTag_->SetText(rewarded ? "SPONSORED VIDEO" : "ADVERTISEMENT");
        advertTitle_->SetText(rewarded ? "Neon Volley Arcade" : "Neon Volley");
        advertBody_->SetText(rewarded ? "Watch to the end to earn your reward."
                                      : "Thanks for playing! Adverts keep the gold gifts free.");
        progressBar_->SetActive(rewarded);
    }
    // Rounded up so the text does not reach 0 while time is left: 4.2 seconds shows 5 and 0.3
    // shows 1.
    const int seconds = static_cast<int>(std::ceil(overlay_->remaining()));
    std::string count;
    if (rewarded) {
        count = overlay_->rewardEarned() ? "Reward earned!"
                                         : "Reward in " + std::to_string(seconds) + " s";
        closeLabel_->SetText(overlay_->rewardEarned() ? "Close" : "Skip (no reward)");
        progress_->fillAmount = overlay_->progress();
    } else {
        count = overlay_->canClose() ? "" : "Close in " + std::to_string(seconds);
        closeLabel_->SetText("Close");
    }
    countdown_->SetText(count);
    // An interstitial's button wakes when its countdown ends; a rewarded video's works throughout,
    // since leaving early just forfeits the reward.
    closeButton_->interactable = overlay_->canClose();
}

}  // namespace game
