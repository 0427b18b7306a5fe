#pragma once
#include <cstddef>
#include <string>

namespace engine::nrbf {

// Why a stream could not be read, and where: the byte offset, the record being read and,
// inside a class or array, the member or element.
struct DecodeError {
    size_t offset = 0;
    std::string record;  // e.g. "ClassWithMembersAndTypes 'SaveData' (id 1)"
    std::string member;  // e.g. "UserID", "element 3"; empty when not inside one
    std::string what;

    // "offset 1234 (0x4d2), ClassWithMembersAndTypes 'SaveData' (id 1), member 'UserID': ..."
    std::string ToString() const;
};

}  // namespace engine::nrbf
