/*
 * Turns JSON text into a tree of JsonValue by recursive descent, and holds the key lookup and the
 * string quoting that go with it. Parse makes one Parser for one text; its methods share the
 * cursor pos_, move it forward as they accept characters, and reach nested arrays and objects by
 * calling each other through Value. A method that fails returns false, its caller passes that up
 * at once, and Run turns the recorded message into a failed Expected, so a half-built value never
 * gets out.
 */
#include "game/state/JsonValue.h"

#include <cstdio>

#include "engine/core/Utf8.h"

namespace {

// Holds only a view of the text, so the characters must stay alive until Run returns. An instance
// parses once, since neither pos_ nor error_ is reset. pos_ never passes t_.size(); the substr
// calls and the subtraction in Hex4 rely on that.
class Parser {
  public:
    explicit Parser(std::string_view t) : t_(t) {}

    Expected<JsonValue> Run() {
        JsonValue v;
        SkipSpace();
        if (!Value(v, 0)) return Expected<JsonValue>::Failure(error_);
        SkipSpace();
        // Only whitespace may follow the value: "1 2" stops at the 2 and fails.
        if (pos_ != t_.size()) {
            Fail("unexpected text after the JSON value");
            return Expected<JsonValue>::Failure(error_);
        }
        return Expected<JsonValue>::Of(std::move(v));
    }

  private:
    bool Fail(const std::string& what) {
        if (error_.empty()) {
            size_t line = 1, column = 1;
            for (size_t i = 0; i < pos_ && i < t_.size(); ++i) {
                if (t_[i] == '\n')
                    ++line, column = 1;
                else
                    ++column;
            }
            error_ =
                "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        }
        return false;
    }
    void SkipSpace() {
        while (pos_ < t_.size() &&
               (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r'))
            ++pos_;
    }
    bool Literal(std::string_view word) {
        // substr stops at the end of the text, so a cut-off "nul" compares unequal and nothing
        // beyond the end is read.
        if (t_.substr(pos_, word.size()) != word) return Fail("unknown word");
        pos_ += word.size();
        return true;
    }
    bool Value(JsonValue& v, int depth) {
        // The root has depth 0 and each array or object adds 1, so a value at depth 32 is read and
        // one at depth 33 is refused. This bounds the recursion and the stack it uses.
        if (depth > JsonValue::kMaxDepth) return Fail("nested too deeply");
        if (pos_ >= t_.size()) return Fail("the text ends where a value is expected");
        const char c = t_[pos_];
        switch (c) {
            case 'n':
                v.type = JsonValue::Type::Null;
                return Literal("null");
            case 't':
                v.type = JsonValue::Type::Bool, v.boolean = true;
                return Literal("true");
            case 'f':
                v.type = JsonValue::Type::Bool, v.boolean = false;
                return Literal("false");
            case '"':
                v.type = JsonValue::Type::String;
                return String(v.string);
            case '[':
                return Array(v, depth);
            case '{':
                return Object(v, depth);
            default:
                if (c == '-' || (c >= '0' && c <= '9')) return Number(v);
                return Fail(std::string("unexpected character '") + c + "'");
        }
    }
    bool Number(JsonValue& v) {
        const size_t start = pos_;
        bool negative = false;
        if (t_[pos_] == '-') negative = true, ++pos_;
        if (pos_ >= t_.size() || t_[pos_] < '0' || t_[pos_] > '9')
            return Fail("a malformed number");
        // A zero must be the only digit before the number ends: "0" and "-0" pass, "-01" fails.
        if (t_[pos_] == '0' && pos_ + 1 < t_.size() && t_[pos_ + 1] >= '0' && t_[pos_ + 1] <= '9')
            return Fail("a number with a leading zero");
        uint64_t magnitude = 0;
        // The negative side reaches one further, because int64_t holds -9223372036854775808 but
        // not its positive counterpart.
        const uint64_t limit = negative ? 9223372036854775808ull : 9223372036854775807ull;
        while (pos_ < t_.size() && t_[pos_] >= '0' && t_[pos_] <= '9') {
            const unsigned d = static_cast<unsigned>(t_[pos_] - '0');
            // Tests before multiplying, so the sum cannot pass the limit. For a positive number at
            // 922337203685477580, a next digit 7 gives (limit - 7) / 10 = 922337203685477580 and
            // is accepted, while 8 gives 922337203685477579 and is refused.
            if (magnitude > (limit - d) / 10) {
                pos_ = start;
                return Fail("a number too large for a 64-bit integer");
            }
            magnitude = magnitude * 10 + d;
            ++pos_;
        }
        // A fraction or exponent is refused even where the value would be whole, as in 1.0 or 1e3.
        // Going back to start makes the message point at the number and not at its middle.
        if (pos_ < t_.size() && (t_[pos_] == '.' || t_[pos_] == 'e' || t_[pos_] == 'E')) {
            pos_ = start;
            return Fail("a number that is not an integer");
        }
        v.type = JsonValue::Type::Integer;
        // The negation is done unsigned because 9223372036854775808 does not fit int64_t; wrapped
        // and then converted, it becomes the lowest 64-bit value.
        v.integer =
            negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
        return true;
    }
    bool Hex4(uint32_t& out) {
        if (t_.size() - pos_ < 4) return Fail("a short \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = t_[pos_++];
            // Each digit moves the earlier ones up four bits: "00e9" gives 0, 0, 0xe and then
            // 0xe9.
            out <<= 4;
            if (h >= '0' && h <= '9')
                out |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                out |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                out |= static_cast<uint32_t>(h - 'A' + 10);
            else
                return Fail("a malformed \\u escape");
        }
        return true;
    }
    bool String(std::string& out) {
        ++pos_;  // the opening quote
        out.clear();
        for (;;) {
            if (pos_ >= t_.size()) return Fail("a string without its closing quote");
            // Unsigned, so that bytes from 0x80 up, which make up multi-byte characters, are not
            // negative and mistaken for control characters below.
            const auto c = static_cast<unsigned char>(t_[pos_]);
            if (c == '"') {
                ++pos_;
                // Raw bytes were copied without a look at their encoding, so the decoded string is
                // checked once, as a whole, when it closes.
                return engine::IsValidUtf8(out) || Fail("a string that is not valid UTF-8");
            }
            if (c < 0x20) return Fail("a control character inside a string");
            if (c != '\\') {
                out += static_cast<char>(c);
                ++pos_;
                continue;
            }
            if (++pos_ >= t_.size()) return Fail("a string without its closing quote");
            const char e = t_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xd800 && cp <= 0xdbff) {
                        uint32_t low = 0;
                        if (t_.substr(pos_, 2) != "\\u")
                            return Fail("a lone surrogate in a \\u escape");
                        pos_ += 2;
                        if (!Hex4(low)) return false;
                        if (low < 0xdc00 || low > 0xdfff)
                            return Fail("a lone surrogate in a \\u escape");
                        cp = 0x10000 + ((cp - 0xd800) << 10) + (low - 0xdc00);
                    } else if (cp >= 0xdc00 && cp <= 0xdfff) {
                        return Fail("a lone surrogate in a \\u escape");
                    }
                    engine::AppendUtf8(out, cp);
                    break;
                }
                default:
                    return Fail(std::string("an unknown escape \\") + e);
            }
        }
    }
    bool Array(JsonValue& v, int depth) {
        v.type = JsonValue::Type::Array;
        ++pos_;
        SkipSpace();
        // The only place where an empty array is accepted. After a comma the loop demands a value,
        // so "[1,]" fails at the bracket.
        if (pos_ < t_.size() && t_[pos_] == ']') return ++pos_, true;
        for (;;) {
            SkipSpace();
            // The element is parsed in place. The reference stays good because the nested call
            // fills the element's own vectors, and items does not grow again until it returns.
            if (!Value(v.items.emplace_back(), depth + 1)) return false;
            SkipSpace();
            if (pos_ >= t_.size()) return Fail("an array without its closing bracket");
            if (t_[pos_] == ']') return ++pos_, true;
            if (t_[pos_] != ',') return Fail("expected ',' or ']' in an array");
            ++pos_;
        }
    }
    bool Object(JsonValue& v, int depth) {
        v.type = JsonValue::Type::Object;
        ++pos_;
        SkipSpace();
        if (pos_ < t_.size() && t_[pos_] == '}') return ++pos_, true;
        for (;;) {
            SkipSpace();
            if (pos_ >= t_.size() || t_[pos_] != '"') return Fail("expected a key in quotes");
            std::string key;
            const size_t keyAt = pos_;
            if (!String(key)) return false;
            // Looked up before the member is added, or the key would find itself. Going back to
            // keyAt puts the message at the repeated key's opening quote.
            if (v.Find(key)) {
                pos_ = keyAt;
                return Fail("the key \"" + key + "\" appears twice");
            }
            SkipSpace();
            if (pos_ >= t_.size() || t_[pos_] != ':') return Fail("expected ':' after a key");
            ++pos_;
            SkipSpace();
            // Added before its value is read, so that the value is built in place and members keep
            // the order of the text.
            v.members.push_back({std::move(key), JsonValue{}});
            if (!Value(v.members.back().value, depth + 1)) return false;
            SkipSpace();
            if (pos_ >= t_.size()) return Fail("an object without its closing brace");
            if (t_[pos_] == '}') return ++pos_, true;
            if (t_[pos_] != ',') return Fail("expected ',' or '}' in an object");
            ++pos_;
        }
    }

    std::string_view t_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

Expected<JsonValue> JsonValue::Parse(std::string_view text) {
    return Parser(text).Run();
}

// A linear search that gives the first match, or nullptr when the key is absent; a parsed value
// that is not an object has no members, so it gives nullptr too. The pointer leads into members
// and must not be used after that vector changes or this value is destroyed.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

std::string JsonValue::Quote(std::string_view s) {
    std::string out = "\"";
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out + "\"";
}
