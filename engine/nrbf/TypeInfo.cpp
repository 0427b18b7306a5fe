/*
 * Classifies, sizes and names the primitive type codes, and turns a declared type into text for
 * messages. The functions are stateless and driven by the enum value alone, so they can be called
 * in any order. Describe builds on PrimitiveName for primitives and arrays of them.
 */
#include "engine/nrbf/TypeInfo.h"

namespace engine::nrbf {

bool IsInlinePrimitive(PrimitiveType type) {
    // Code 4 is unused by the format; 17 (Null) and 18 (String) never appear inline.
    const auto code = static_cast<uint8_t>(type);
    // Working on the raw code also rejects values outside the enum, such as 200. Decimal (5) and
    // UInt64 (16) pass, while None (0) fails the lower bound.
    return code >= 1 && code <= 16 && code != 4;
}

int PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Besides Char and Decimal, None, Null, String and unlisted codes end here, so 0 means no
        // fixed size rather than an empty value. Callers must branch on the variable-length types
        // before using the result as a byte count.
        default:
            return 0;
    }
}

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
        default:
            return "unknown primitive";
    }
}

// The library is left out of the text, so two classes of the same name from different libraries
// read alike here, although operator== tells them apart.
std::string TypeInfo::Describe() const {
    switch (kind) {
        case BinaryType::Primitive:
            return PrimitiveName(primitive);
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            return "system class '" + className + "'";
        case BinaryType::Class:
            return "class '" + className + "'";
        case BinaryType::ObjectArray:
            return "Object[]";
        case BinaryType::StringArray:
            return "String[]";
        case BinaryType::PrimitiveArray:
            return std::string(PrimitiveName(primitive)) + "[]";
    }
    // Reached only when kind holds a value outside the enumerators, since each listed case
    // returns.
    return "unknown type";
}

}  // namespace engine::nrbf
