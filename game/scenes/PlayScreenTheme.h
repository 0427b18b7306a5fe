#pragma once
#include "engine/core/Math.h"

// Look of the play screen: colours, sizes and art, on the 1080-wide reference canvas.
namespace game::playscreen {

using engine::Color;

// Colours. Panels are a deep violet over the gradient; neon accents carry the meaning:
// cyan for playing on, magenta for leaving, gold for anything paid.
constexpr Color kPanel = Color::FromBytes(0x1B, 0x15, 0x40, 236);
constexpr Color kDim = Color::FromBytes(0x05, 0x03, 0x12, 190);
constexpr Color kPill = Color::FromBytes(0x10, 0x0C, 0x2A, 210);
constexpr Color kText = Color::FromBytes(0xFF, 0xFF, 0xFF);
constexpr Color kTextSoft = Color::FromBytes(0xBC, 0xB4, 0xE8);
constexpr Color kCyan = Color::FromBytes(0x00, 0xE5, 0xFF);
constexpr Color kMagenta = Color::FromBytes(0xFF, 0x2B, 0xD6);
constexpr Color kLime = Color::FromBytes(0x76, 0xFF, 0x03);
constexpr Color kRed = Color::FromBytes(0xFF, 0x17, 0x44);
constexpr Color kGold = Color::FromBytes(235, 165, 0);  // the accent until the theme is applied
constexpr Color kGoldLight = Color::FromBytes(255, 214, 80);
constexpr Color kViolet = Color::FromBytes(0x5B, 0x4B, 0xD6);
// Button faces: deep enough that white captions read on them.
constexpr Color kGoButton = Color::FromBytes(0x00, 0xA8, 0xC8);
constexpr Color kLeaveButton = Color::FromBytes(0xC8, 0x1E, 0xA6);
constexpr Color kPlainButton = Color::FromBytes(0x4A, 0x3C, 0xB8);

// The bars keep to these heights so that the playfield between them stays clear. On the
// shortest canvas (9:16, 1920 high) the aiming band ends about 173 units below the top and
// 276 above the bottom; what the bars hold stays within 160 and 235 of their edges.
constexpr float kTopBarHeight = 180;
constexpr float kBottomBarHeight = 270;
constexpr float kSideMargin = 36;

constexpr float kPanelWidth = 860;

// Type sizes, reference units.
constexpr int kTitleSize = 84;
constexpr int kHeadingSize = 64;
constexpr int kBodySize = 50;

// Art, addressed as resources.
namespace art {
constexpr const char* kPanel = "images/panel";
constexpr const char* kPanelOutline = "images/panel_outline";
constexpr const char* kButton = "images/button";
constexpr const char* kButtonRound = "images/button_round";
constexpr const char* kSliderTrack = "images/slider_track";
constexpr const char* kSliderFill = "images/slider_fill";
constexpr const char* kSliderKnob = "images/slider_knob";
constexpr const char* kNeonBorder = "images/neon_border";
constexpr const char* kSpark = "images/particle_spark";
constexpr const char* kRing = "images/launch_point";
constexpr const char* kPause = "images/icon_pause";
constexpr const char* kPlay = "images/icon_play";
constexpr const char* kRestart = "images/icon_restart";
constexpr const char* kHome = "images/icon_home";
constexpr const char* kSoundOn = "images/icon_sound_on";
constexpr const char* kSoundOff = "images/icon_sound_off";
constexpr const char* kCoin = "images/icon_coin";
constexpr const char* kGift = "images/icon_gift";
constexpr const char* kVideo = "images/icon_video";
constexpr const char* kRecall = "images/icon_recall";
constexpr const char* kPowerUp = "images/icon_power_up";
constexpr const char* kFastForward = "images/icon_fast_forward";
constexpr const char* kClose = "images/icon_close";
constexpr const char* kNext = "images/icon_arrow_next";
constexpr const char* kStar = "images/icon_star";
constexpr const char* kCheck = "images/icon_check";
// The menu's.
constexpr const char* kLock = "images/icon_lock";
constexpr const char* kCalendar = "images/icon_calendar";
constexpr const char* kQuest = "images/icon_quest";
constexpr const char* kShop = "images/icon_shop";
constexpr const char* kLevels = "images/icon_levels";
constexpr const char* kQuit = "images/icon_quit";
constexpr const char* kNotifyDot = "images/notify_dot";
}  // namespace art

}  // namespace game::playscreen
