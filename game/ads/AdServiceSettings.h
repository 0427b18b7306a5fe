#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// Operations of the in-game advertising service that can be made to fail on purpose.
enum class AdOperation {
    ConsentInfo,       // "consent"
    ConsentForm,       // "consent-form"
    InterstitialLoad,  // "interstitial"
    RewardedLoad,      // "rewarded"
    InterstitialShow,  // "interstitial-show"
    RewardedShow,      // "rewarded-show"
};
inline constexpr int kAdOperationCount = 6;

// How the in-game advertising service behaves: how often a request is filled, how long its
// answers take, and which operations fail. Set from --ads-fill/--ads-delay/--ads-fail or the
// environment variables NEON_VOLLEY_ADS_FILL/_DELAY/_FAIL (the options win).
struct AdServiceSettings {
    static constexpr int kAlways = -1;

    double fillRate = 1.0;      // share of advert requests that get an advert, 0..1
    double delaySeconds = 1.0;  // time until an answer arrives, as a network's would
    // Per operation: 0 works, kAlways always fails, n > 0 fails the next n times.
    std::array<int, kAdOperationCount> failures{};
    float interstitialCountdown = 3.0f;  // seconds before an interstitial can be closed
    float rewardedLength = 5.0f;         // seconds a video must play to earn its reward
    uint64_t seed = 0;                   // fill draws; 0 picks a random seed
    // An answer to the consent question given for this run (a run with no one to ask): the
    // form is not shown and nothing is written. Empty: ask as usual.
    enum class PresetConsent { None, Personalised, NonPersonalised };
    PresetConsent presetConsent = PresetConsent::None;

    // Each parser leaves the settings unchanged and names the problem when the text is bad.
    // Fill: a fraction 0..1 or a percentage "40%". Delay: seconds, 0..600.
    // Failures: a comma list of operations (consent, consent-form, interstitial, rewarded,
    // interstitial-show, rewarded-show, or the groups load, show, all, none), each optionally
    // followed by ":N" to fail only the next N times.
    bool ParseFill(std::string_view text, std::string& error);
    bool ParseDelay(std::string_view text, std::string& error);
    bool ParseFailures(std::string_view text, std::string& error);

    // Applies the environment variables that are set; a bad one is logged and ignored.
    void ApplyEnvironment();

    // The settings the shipped service is made with.
    static AdServiceSettings& Current();

    static const char* OptionsHelp();
};

}  // namespace game
