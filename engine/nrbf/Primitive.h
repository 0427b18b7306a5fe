#pragma once
#include <cstdint>
#include <string>

#include "engine/nrbf/TypeInfo.h"

namespace engine::nrbf {

// One inline primitive value. `bits` holds the value's little-endian bytes zero-extended
// (a bool as 0/1, a Char as its code point, a DateTime in its 64-bit binary form);
// a Decimal keeps the text the format stores it as.
struct Primitive {
    PrimitiveType type = PrimitiveType::None;
    uint64_t bits = 0;
    std::string decimal;

    static Primitive Bool(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u, {}}; }
    static Primitive Int32(int32_t v) {
        return {PrimitiveType::Int32, static_cast<uint32_t>(v), {}};
    }
    static Primitive Int64(int64_t v) {
        return {PrimitiveType::Int64, static_cast<uint64_t>(v), {}};
    }
    static Primitive DateTime(uint64_t binaryForm) {
        return {PrimitiveType::DateTime, binaryForm, {}};
    }
    static Primitive Of(PrimitiveType type, uint64_t bits) { return {type, bits, {}}; }

    bool AsBool() const { return bits != 0; }
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    int64_t AsInt64() const { return static_cast<int64_t>(bits); }

    bool operator==(const Primitive&) const = default;
};

}  // namespace engine::nrbf
