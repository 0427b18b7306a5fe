/*
 * Joins the offset in decimal and hex, the record and member when known, and the reason into one
 * line.
 */
#include "engine/nrbf/DecodeError.h"

#include <cstdio>

namespace engine::nrbf {

std::string DecodeError::ToString() const {
    char where[64];
    std::snprintf(where, sizeof where, "offset %zu (0x%zx)", offset, offset);
    std::string s = where;
    if (!record.empty()) s += ", " + record;
    if (!member.empty()) s += ", " + member;
    return s + ": " + what;
}

}  // namespace engine::nrbf
