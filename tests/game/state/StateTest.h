/*
 * Gives each state test a clean start: its own data folder, a reset store and SaveManager, no step
 * hook and a clock fixed at 2026-12-23 08:15:00. SetUp establishes all this before the test body,
 * and TearDown undoes it, because these settings are static and would reach the next test in the
 * process.
 */
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Folders.h"
#include "engine/core/Platform.h"
#include "game/state/Informations.h"
#include "game/state/SaveManager.h"

// A fresh store, an empty persistent data folder of its own and a fixed clock per test.
class StateTest : public ::testing::Test {
  public:
    // Public and static so that free helper functions can call it too. It uses EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    static std::string Fixture(const std::string& name) {
        std::string text;
        EXPECT_TRUE(engine::ReadWholeFile(std::string(NV_TEST_FIXTURES) + "/" + name, text))
            << name;
        return text;
    }
    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id keep tests that run in parallel out of each other's
        // folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("nv-state-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Folders::SetPersistentData(dir_.string());
        savedAssets_ = engine::Folders::Assets();
        Informations::ResetToProcessStart();
        // SaveManager remembers when saving has been turned off after a failed move; without this
        // reset later tests could not save.
        SaveManager::ResetForTests();
        engine::AtomicFile::SetStepHookForTests({});
        engine::Clock::SetOverride([] {
            return engine::DateTime::FromParts(2026, 12, 23, 8, 15, 0,
                                               engine::DateTime::Kind::Local);
        });
    }
    // Runs after a failed ASSERT as well, so a hook or assets folder set by the test does not
    // outlive it.
    void TearDown() override {
        engine::AtomicFile::SetStepHookForTests({});
        engine::Clock::SetOverride({});
        engine::Folders::SetAssets(savedAssets_);
        engine::Folders::SetPersistentData("");
        Informations::ResetToProcessStart();
        SaveManager::ResetForTests();
        std::filesystem::remove_all(dir_);
    }

    static std::string FileText(const std::filesystem::path& p) {
        std::string text;
        engine::ReadWholeFile(p.string(), text);
        return text;
    }
    // Writes by size and in binary mode, so zero bytes and line ends arrive unchanged.
    static void WriteFile(const std::filesystem::path& p, const std::string& content) {
        std::filesystem::create_directories(p.parent_path());
        FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr) << p;
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    // Files of the data folder, by name.
    std::vector<std::string> DataFiles() const {
        // Directory iteration has no fixed order; sorting lets tests compare whole lists.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
    std::string savedAssets_;
};
