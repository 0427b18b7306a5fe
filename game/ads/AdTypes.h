#pragma once
#include <optional>
#include <string>
#include <vector>

namespace game {

// What an advertising service reports when something did not work; the text goes to the log.
struct AdError {
    std::string message;
    const std::string& GetMessage() const { return message; }
};
using MaybeAdError = std::optional<AdError>;

// An advert request. The game asks for untargeted adverts, so it carries nothing yet.
struct AdRequest {};

// What a rewarded advert grants; the game pays its own fixed amount and ignores these.
struct AdReward {
    std::string type;
    double amount = 0;
};

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

const char* ToString(ConsentStatus status);

}  // namespace game
