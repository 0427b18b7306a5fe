#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/state/Outcome.h"

// A parsed JSON value. Numbers are kept only when they are integers that fit 64 bits, which
// is all the save tool's files hold; anything else is an error naming where it stands.
class JsonValue {
  public:
    enum class Type { Null, Bool, Integer, String, Array, Object };

    Type type = Type::Null;
    bool boolean = false;
    int64_t integer = 0;
    std::string string;
    std::vector<JsonValue> items;                            // Array
    struct Member;
    std::vector<Member> members;  // Object, in file order

    // Strict JSON (RFC 8259) with the integer limit above; nesting is bounded.
    static Expected<JsonValue> Parse(std::string_view text);
    static constexpr int kMaxDepth = 32;

    const JsonValue* Find(std::string_view key) const;
    // A JSON string literal for `s` (quotes, escapes; other characters as they are).
    static std::string Quote(std::string_view s);
};

struct JsonValue::Member {
    std::string key;
    JsonValue value;
};
