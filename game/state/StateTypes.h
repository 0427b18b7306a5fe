#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "game/state/DailyLogin.h"
#include "game/state/Quest.h"

// A level row: 9 columns, each {kind code, hit points}, indexed [column][value].
using LevelRow = std::array<std::array<int32_t, 2>, 9>;
constexpr int kLevelColumns = 9;
constexpr int kLevelRowValues = 2;

// A level: its rows first-in first-out, the first row first.
using LevelQueue = std::deque<LevelRow>;

// A level row as the files hold it: one array per column, each {kind code, hit points}.
using JaggedRow = std::vector<std::vector<int32_t>>;

using BallCounts = std::vector<int32_t>;
using SkinOwnership = std::vector<bool>;
using DailyLogins = std::vector<std::shared_ptr<DailyLogin>>;
using Quests = std::vector<std::shared_ptr<Quest>>;
// The save record's legacy member: levels, each a list of rows in jagged form.
using LegacyLevelList = std::vector<std::vector<JaggedRow>>;
