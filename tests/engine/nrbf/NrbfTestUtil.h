/*
 * Loads a named file from under NV_TEST_FIXTURES whole and returns it as bytes for the decoding
 * tests.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Folders.h"

namespace nrbf_test {

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::string text;
    engine::ReadWholeFile(std::string(NV_TEST_FIXTURES) + "/" + name, text);
    return {text.begin(), text.end()};
}

}  // namespace nrbf_test
