/*
 * Moves the game's state between the static store Informations and its files. SaveGame encodes a
 * snapshot of the store and writes it atomically; LoadGame reads, decodes and copies the result
 * back with SetTheData. A save file that cannot be used is moved aside, and if that fails too,
 * savingBlocked_ makes every later SaveGame refuse, so the file is not overwritten. Level and
 * ball-count files are read-only resources that are parsed, checked and then put into the store.
 */
#include "game/state/SaveManager.h"

#include <cstdio>

#include "engine/core/AtomicFile.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/state/Informations.h"
#include "game/state/LevelContent.h"
#include "game/state/LevelXmlReader.h"
#include "game/state/SaveDataCodec.h"

std::string SaveManager::SaveFilePath() {
    return engine::Folders::PersistentData() + "/" + kSaveFileName;
}

// Returns the failure as well as logging it, so the caller can tell the player.
Outcome SaveManager::SaveGame() {
    const std::string path = SaveFilePath();
    // Set by KeepAside when an unusable file is still in place; writing now would destroy it.
    if (!savingBlocked_.empty()) {
        engine::Log::Error("The game was not saved: " + savingBlocked_);
        return Failed(savingBlocked_);
    }
    const auto bytes = SaveDataCodec::Encode(SaveData::FromStore());
    std::string error;
    if (!engine::AtomicFile::Write(path, bytes, error)) {
        const std::string why =
            "The game could not be saved (" + error + "); the previous save is unchanged.";
        engine::Log::Error(why);
        return Failed(why);
    }
    // Only the current problem is cleared. The first failure stays on record after a later save
    // succeeds.
    saveProblem_.clear();
    return Outcome::Success();
}

// Notes the reason twice: firstSaveFailure_ keeps the earliest one, while saveProblem_ follows the
// latest.
Outcome SaveManager::Failed(std::string why) {
    if (firstSaveFailure_.empty()) firstSaveFailure_ = why;
    saveProblem_ = why;
    return Outcome::Failure(std::move(why));
}

Outcome SaveManager::SaveGame_FirstTime() {
    return SaveGame();
}

// Expects result.error to be a phrase that can follow the file's name, such as "is damaged: ...",
// because the messages are built around it.
LoadGameResult SaveManager::KeepAside(LoadGameResult result, const std::string& path,
                                      const char* why) {
    const auto p = engine::Clock::Now().ToParts();
    // The fixed parts take 17 characters with a four-digit year, so "unreadable" makes 27 plus the
    // closing zero. A reason of more than 14 characters would be cut off.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, ".%s-%04d%02d%02d-%02d%02d%02d", why, p.year, p.month, p.day,
                  p.hour, p.minute, p.second);
    std::string moveError;
    if (auto aside = engine::AtomicFile::MoveAside(path, stamp, moveError)) {
        result.keptAs = *aside;
        engine::Log::Error("The save file " + path + " " + result.error + "; it was kept as " +
                           *aside + " and the game starts afresh.");
    } else {
        savingBlocked_ = "the save file " + path + " " + result.error +
                         " and could not be moved aside (" + moveError +
                         "), so it is left untouched and nothing is saved until the game restarts.";
        engine::Log::Error("The save file " + path + " " + result.error +
                           " and could not be moved aside (" + moveError +
                           "); saving is off so that it is not overwritten.");
    }
    return result;
}

// Changes the store only when the whole file has been decoded; on the other paths the store keeps
// what it had.
LoadGameResult SaveManager::LoadGame() {
    const std::string path = SaveFilePath();
    LoadGameResult result;
    // Start-up is the one moment no write of ours can be running: what a killed write left
    // behind goes now.
    engine::AtomicFile::RemoveLeftovers(path);
    // No file is the normal case of a first start: nothing is logged and saving stays on.
    if (!engine::FileExists(path)) return result;
    // A save record takes a few kilobytes; anything far larger is not one, and is not read.
    std::string bytes;
    const engine::FileRead read = engine::ReadRegularFile(path, kMaxSaveFileBytes, bytes);
    using Read = engine::FileRead::Status;
    // Tested before the general failure, so that an oversized file counts as damaged and not as
    // unreadable.
    if (read.status == Read::TooLarge) {
        result.status = LoadGameResult::Status::Damaged;
        result.error = "is damaged: more than " + std::to_string(kMaxSaveFileBytes) +
                       " bytes, far more than a save holds";
        return KeepAside(std::move(result), path, "damaged");
    }
    if (!read) {
        result.status = LoadGameResult::Status::Unreadable;
        result.error = read.error;
        return KeepAside(std::move(result), path, "unreadable");
    }
    auto decoded =
        SaveDataCodec::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                              SaveDataCodec::Legacy::Skip);
    if (!decoded) {
        result.status = LoadGameResult::Status::Damaged;
        result.error = "is damaged: " + decoded.error;
        return KeepAside(std::move(result), path, "damaged");
    }
    SetTheData(decoded->data);
    result.status = LoadGameResult::Status::Loaded;
    return result;
}

// Copies the members one by one, except LevelList and LevelBallCount, which are left alone because
// levels have their own files. The lists are shared with the record, not copied.
void SaveManager::SetTheData(const SaveData& d) {
    using I = Informations;
    I::GameRanOnThisDeviceBefore = d.GameRanOnThisDeviceBefore;
    I::PlayedALevel = d.PlayedALevel;
    I::UserID = d.UserID;
    I::HighScore = d.HighScore;
    I::TotalGold = d.TotalGold;
    I::LatestLevel = d.LatestLevel;
    I::SoundOn = d.SoundOn;
    // A null list becomes an empty one, here and for the logins and quests below, so the store
    // holds a list object after a load.
    I::BallSkinOwnedList =
        d.BallSkinOwnedList ? d.BallSkinOwnedList : std::make_shared<SkinOwnership>();
    I::CurrentBallSkin = d.CurrentBallSkin;
    // The record keeps bare ticks for this time, so there is no kind to restore.
    I::GetGold_LastCollectedTime = {d.GetGold_LastCollectedTime_long,
                                    engine::DateTime::Kind::Unspecified};
    I::GetGoldReady = d.GetGoldReady;
    I::RewardedAd_LastCollectedTime = {d.RewardedAd_LastCollectedTime_long,
                                       engine::DateTime::Kind::Unspecified};
    I::RewardedAdReady = d.RewardedAdReady;
    I::DailyLoginList = d.DailyLoginList ? d.DailyLoginList : std::make_shared<DailyLogins>();
    I::DailyLoginLastIncreasedDate = d.DailyLoginLastIncreasedDate;
    I::DailyLoginDayIncreased = d.DailyLoginDayIncreased;
    I::DailyLoginCurrentDay = d.DailyLoginCurrentDay;
    I::QuestList = d.QuestList ? d.QuestList : std::make_shared<Quests>();
    I::QuestDailyCompleted = d.QuestDailyCompleted;
    I::QuestDailyCollected = d.QuestDailyCollected;
    I::QuestLastQuestGivenDate = d.QuestLastQuestGivenDate;
    I::QuestDailyCurrentAmount = d.QuestDailyCurrentAmount;
}

// Lifts the block on saving too, which otherwise lasts until the game restarts.
void SaveManager::ResetForTests() {
    savingBlocked_.clear();
    saveProblem_.clear();
    firstSaveFailure_.clear();
}

// --- level files ---------------------------------------------------------------------------

std::string SaveManager::LevelResourcePath(int32_t levelInt) {
    return "Levels/GameData_Levels_" + std::to_string(levelInt);
}

// Each step runs only if the one before succeeded, and the first failure decides the message. A
// missing or unparsable file leaves LoadedLevel as it was; a bad row or a failed content check
// leaves it empty.
Outcome SaveManager::LoadLevelXML(int32_t levelInt) {
    const std::string resource = LevelResourcePath(levelInt);
    auto text = engine::Resources::LoadText(resource);
    Outcome result;
    if (!text) {
        result = Outcome::Failure("Level file " + resource + " was not found.");
    } else if (auto level = LevelXmlReader::ParseLevel(*text); !level) {
        result = Outcome::Failure("Level file " + resource + " is broken: " + level.error);
    } else if (auto set = SetTheData_Level_Separate(*level); !set) {
        result = Outcome::Failure("Level file " + resource + " is broken: " + set.error);
    } else if (std::string fault = LevelContent::Check(*Informations::LoadedLevel);
               !fault.empty()) {
        // Refused like a bad row: nothing of it is left to start.
        Informations::LoadedLevel = std::make_shared<LevelQueue>();
        result = Outcome::Failure("Level " + std::to_string(levelInt) + " (" + resource +
                                  ") is refused: " + fault);
    }
    if (!result) engine::Log::Error(result.error);
    return result;
}

// The store's counts are replaced only after the file has been parsed.
Outcome SaveManager::LoadGameXML_Levels_BallCount() {
    auto text = engine::Resources::LoadText(kBallCountResource);
    Outcome result;
    if (!text) {
        result = Outcome::Failure(std::string("Ball-count file ") + kBallCountResource +
                                  " was not found.");
    } else if (auto counts = LevelXmlReader::ParseBallCount(*text); !counts) {
        result = Outcome::Failure(std::string("Ball-count file ") + kBallCountResource +
                                  " is broken: " + counts.error);
    } else {
        SetTheData_Level_BallCount(*counts);
    }
    if (!result) engine::Log::Error(result.error);
    return result;
}

Outcome SaveManager::SetTheData_Level_Separate(const SaveData_Level& DataToSet_Level) {
    // Emptied before the conversion, so that a refused row does not leave the previous level in
    // place.
    Informations::LoadedLevel = std::make_shared<LevelQueue>();
    auto rows = SerializeNonSerializables_SaveManager_Levels_Separate(DataToSet_Level);
    if (!rows) return Outcome::Failure(rows.error);
    Informations::LoadedLevel = *rows;
    return Outcome::Success();
}

// Builds the queue on the side and returns it only if every row has the right shape; one bad row
// refuses the level.
Expected<std::shared_ptr<LevelQueue>>
SaveManager::SerializeNonSerializables_SaveManager_Levels_Separate(
    const SaveData_Level& DataToSet_Level) {
    using Result = Expected<std::shared_ptr<LevelQueue>>;
    auto queue = std::make_shared<LevelQueue>();
    const auto& rows = DataToSet_Level.SingleLevelList;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Rows are counted from 1 in messages, so index 0 is "row 1".
        const std::string where = "row " + std::to_string(r + 1) + ": ";
        auto cells = To2D(rows[r]);
        if (!cells) return Result::Failure(where + cells.error);
        // The board has 9 columns of {kind code, hit points}; any other shape would be read
        // out of bounds later, so it stops here.
        if (cells->Rows() != kLevelColumns || cells->Columns() != kLevelRowValues)
            return Result::Failure(where + std::to_string(cells->Rows()) + " columns of " +
                                   std::to_string(cells->Columns()) +
                                   " values; a row needs 9 columns of 2");
        // The shape check above keeps both indexes of the copy in range.
        LevelRow& row = queue->emplace_back();
        for (int x = 0; x < kLevelColumns; ++x)
            for (int v = 0; v < kLevelRowValues; ++v) row[x][v] = (*cells)(x, v);
    }
    return Result::Of(std::move(queue));
}

void SaveManager::SetTheData_Level_BallCount(const SaveData_BallCount& DataToSet_BallCount) {
    // This empty list remains if the record carries none; otherwise the store shares the record's
    // list.
    Informations::LevelBallCount = std::make_shared<BallCounts>();
    if (DataToSet_BallCount.LevelBallCount)
        Informations::LevelBallCount = DataToSet_BallCount.LevelBallCount;
}
