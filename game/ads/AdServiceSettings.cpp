/*
 * Turns option text into the numbers and failure counts that steer the advert service. Each parser
 * trims its text, checks it through a shared number helper and writes its field only after the
 * last check has passed, so a refused text changes nothing but the error message. ApplyEnvironment
 * feeds the same parsers from environment variables and logs what they refuse. Current hands out
 * one shared instance that callers can change in place.
 */
#include "game/ads/AdServiceSettings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"

namespace game {
namespace {

// Accepts the text only if strtod consumes it whole: "5x" leaves end before the x and is refused.
// The copy supplies the terminating zero a string_view lacks, errno is cleared because strtod sets
// it but never resets it, and isfinite turns away "inf" and "nan", which strtod reads as numbers.
bool ParseNumber(std::string_view text, double& out) {
    std::string s(text);
    if (s.empty() || s.size() > 32) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

struct Group {
    const char* name;
    std::initializer_list<AdOperation> ops;
};

// Names are matched exactly, case included. The error text in ParseFailures and OptionsHelp repeat
// these names by hand, so a new entry has to be added there too.
const Group kGroups[] = {
    {"consent", {AdOperation::ConsentInfo}},
    {"consent-form", {AdOperation::ConsentForm}},
    {"interstitial", {AdOperation::InterstitialLoad}},
    {"rewarded", {AdOperation::RewardedLoad}},
    {"interstitial-show", {AdOperation::InterstitialShow}},
    {"rewarded-show", {AdOperation::RewardedShow}},
    {"load", {AdOperation::InterstitialLoad, AdOperation::RewardedLoad}},
    {"show", {AdOperation::InterstitialShow, AdOperation::RewardedShow}},
    {"all",
     {AdOperation::ConsentInfo, AdOperation::ConsentForm, AdOperation::InterstitialLoad,
      AdOperation::RewardedLoad, AdOperation::InterstitialShow, AdOperation::RewardedShow}},
};

}  // namespace

bool AdServiceSettings::ParseFill(std::string_view text, std::string& error) {
    text = Trim(text);
    bool percent = !text.empty() && text.back() == '%';
    // The sign must go first, since ParseNumber refuses trailing characters. "40%" is read as 40
    // and becomes 0.4 below, while a plain "40" stays 40 and fails the range check.
    if (percent) text.remove_suffix(1);
    double v;
    if (!ParseNumber(text, v)) {
        error = "ad fill rate \"" + std::string(text) + "\" is not a number";
        return false;
    }
    if (percent) v /= 100.0;
    if (v < 0 || v > 1) {
        error = "ad fill rate must lie between 0 and 1 (or 0% and 100%)";
        return false;
    }
    fillRate = v;
    return true;
}

bool AdServiceSettings::ParseDelay(std::string_view text, std::string& error) {
    text = Trim(text);
    double v;
    if (!ParseNumber(text, v)) {
        error = "ad delay \"" + std::string(text) + "\" is not a number of seconds";
        return false;
    }
    if (v < 0 || v > 600) {
        error = "ad delay must lie between 0 and 600 seconds";
        return false;
    }
    delaySeconds = v;
    return true;
}

// Entries apply from left to right and a later one overwrites an earlier one: "load:2,rewarded"
// ends with 2 for InterstitialLoad and kAlways for RewardedLoad. Operations not listed go back to
// 0, so an empty text clears every failure.
bool AdServiceSettings::ParseFailures(std::string_view text, std::string& error) {
    std::array<int, kAdOperationCount> result{};
    text = Trim(text);
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view item = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // Lets doubled and trailing commas pass, as in "load,,show,".
        if (item.empty()) continue;
        int count = kAlways;
        if (size_t colon = item.find(':'); colon != std::string_view::npos) {
            double n;
            std::string_view countText = Trim(item.substr(colon + 1));
            // The upper bound also keeps the cast to int below in range; the floor test refuses
            // fractions such as 1.5.
            if (!ParseNumber(countText, n) || n < 1 || n > 1'000'000 || n != std::floor(n)) {
                error = "ad failure count \"" + std::string(countText) +
                        "\" is not a whole number from 1 up";
                return false;
            }
            count = static_cast<int>(n);
            item = Trim(item.substr(0, colon));
        }
        // Wipes only what came before it in the list: "all,none,show:1" leaves just the two show
        // operations, failing once each.
        if (item == "none") {
            result.fill(0);
            continue;
        }
        const Group* found = nullptr;
        for (const Group& g : kGroups)
            if (item == g.name) found = &g;
        if (!found) {
            error = "unknown ad operation \"" + std::string(item) +
                    "\" (known: consent, consent-form, interstitial, rewarded, "
                    "interstitial-show, rewarded-show, load, show, all, none)";
            return false;
        }
        // The enumerator's position is the array index, so AdOperation and kAdOperationCount have
        // to change together.
        for (AdOperation op : found->ops) result[static_cast<int>(op)] = count;
    }
    failures = result;
    return true;
}

void AdServiceSettings::ApplyEnvironment() {
    struct Var {
        const char* name;
        bool (AdServiceSettings::*parse)(std::string_view, std::string&);
    };
    const Var vars[] = {{"NEON_VOLLEY_ADS_FILL", &AdServiceSettings::ParseFill},
                        {"NEON_VOLLEY_ADS_DELAY", &AdServiceSettings::ParseDelay},
                        {"NEON_VOLLEY_ADS_FAIL", &AdServiceSettings::ParseFailures}};
    for (const Var& v : vars) {
        const char* value = std::getenv(v.name);
        // A variable that is set but empty still reaches its parser: fill and delay report an
        // error, while the failure list is cleared.
        if (!value) continue;
        std::string error;
        if (!(this->*v.parse)(value, error))
            engine::Log::Error(std::string(v.name) + " ignored: " + error);
    }
}

AdServiceSettings& AdServiceSettings::Current() {
    static AdServiceSettings settings;
    return settings;
}

const char* AdServiceSettings::OptionsHelp() {
    return "  --ads-fill RATE     share of advert requests filled, 0..1 or 0%..100% (default 1)\n"
           "  --ads-delay SECS    time until the advert service answers (default 1)\n"
           "  --ads-fail LIST     operations that fail: consent, consent-form, interstitial,\n"
           "                      rewarded, interstitial-show, rewarded-show, load, show, all;\n"
           "                      NAME:N fails only the next N times\n";
}

}  // namespace game
