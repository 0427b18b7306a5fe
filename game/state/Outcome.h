#pragma once
#include <optional>
#include <string>
#include <utility>

// Success, or a failure with a message that says what went wrong and where.
struct Outcome {
    bool ok = true;
    std::string error;

    static Outcome Success() { return {}; }
    static Outcome Failure(std::string why) { return {false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

// A value, or the message of why there is none.
template <class T>
struct Expected {
    std::optional<T> value;
    std::string error;

    static Expected Of(T v) { return {std::move(v), {}}; }
    static Expected Failure(std::string why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
};
