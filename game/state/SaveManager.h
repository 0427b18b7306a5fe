#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/state/Array2D.h"
#include "game/state/Outcome.h"
#include "game/state/SaveData.h"
#include "game/state/SaveData_BallCount.h"
#include "game/state/SaveData_Level.h"
#include "game/state/StateTypes.h"

// What LoadGame found.
struct LoadGameResult {
    enum class Status {
        Loaded,      // the save file was read into the store
        NoFile,      // there is no save file yet; the store is untouched
        Damaged,     // the file is not a save record; it was kept aside and the store is untouched
        Unreadable,  // the file could not be read; kept aside (or, failing that, left alone)
    };
    Status status = Status::NoFile;
    std::string error;   // what was wrong, with offset, record and member for a damaged file
    std::string keptAs;  // where a damaged or unreadable file now lies

    bool ok() const { return status == Status::Loaded || status == Status::NoFile; }
};

// Persistence: the save file "GameData.obi" in the persistent data folder, and the level
// files read from the resources "Levels/...". Every operation reports failure in its result
// and in the error log, and never throws.
class SaveManager {
  public:
    static constexpr const char* kSaveFileName = "GameData.obi";
    static constexpr const char* kBallCountResource = "Levels/GameData_Levels_BallCount";
    static constexpr uintmax_t kMaxSaveFileBytes = 16u << 20;

    static std::string SaveFilePath();

    // Writes the store's saved properties, whole, beside the old file and then over it, so a
    // crash or a full disk leaves the old save intact. A failure changes nothing (neither the
    // file nor the store) and is logged; the next save simply tries again.
    static Outcome SaveGame();
    static Outcome SaveGame_FirstTime();
    // Why the latest save failed; empty once one succeeds (what the player is told).
    static const std::string& SaveProblem() { return saveProblem_; }
    // Why the first save of the process that failed did; empty while none has (what a
    // headless run's exit status reports).
    static const std::string& FirstSaveFailure() { return firstSaveFailure_; }

    // Reads the save file into the store, if there is one. A damaged or foreign file is never
    // overwritten or deleted: it is renamed "GameData.obi.damaged-<date>-<time>", the store
    // keeps its values (so start-up goes on with first-run values) and the next save writes a
    // fresh file. If such a file cannot even be moved aside, saving stays off for the rest of
    // the process rather than replace it.
    static LoadGameResult LoadGame();
    // Copies the record into the store; the store then holds the record's text, array and
    // lists themselves. Tick counts become date-times of unspecified kind; absent lists and
    // arrays become empty ones. The legacy members are not read.
    static void SetTheData(const SaveData& DataToSet);

    // "Levels/GameData_Levels_{levelInt}".
    static std::string LevelResourcePath(int32_t levelInt);
    // Replaces Informations.LoadedLevel with that level's rows. A missing or broken file
    // leaves LoadedLevel as it was; a bad row, or content that cannot be played (see
    // LevelContent), leaves it empty. Either way the level must not start, and the error
    // names the level, the resource and the fault.
    static Outcome LoadLevelXML(int32_t levelInt);
    // Replaces Informations.LevelBallCount with the ball-count file's list; on failure the
    // list is left as it was.
    static Outcome LoadGameXML_Levels_BallCount();

    // Informations.LoadedLevel becomes a new empty queue, then the record's rows.
    static Outcome SetTheData_Level_Separate(const SaveData_Level& DataToSet_Level);
    // A new queue of the record's rows, each 9 columns of {kind code, hit points}.
    static Expected<std::shared_ptr<LevelQueue>>
    SerializeNonSerializables_SaveManager_Levels_Separate(const SaveData_Level& DataToSet_Level);
    // Informations.LevelBallCount becomes a new empty list, then the record's list itself.
    static void SetTheData_Level_BallCount(const SaveData_BallCount& DataToSet_BallCount);

    static constexpr const char* kNotRectangular = "The given jagged array is not rectangular.";
    // The rectangular array with the jagged array's content; fails with kNotRectangular when
    // the inner arrays differ in length or there are none.
    template <class T>
    static Expected<Array2D<T>> To2D(const std::vector<std::vector<T>>& source) {
        if (source.empty()) return Expected<Array2D<T>>::Failure(kNotRectangular);
        const size_t columns = source[0].size();
        for (const auto& inner : source)
            if (inner.size() != columns) return Expected<Array2D<T>>::Failure(kNotRectangular);
        Array2D<T> out(source.size(), columns);
        for (size_t i = 0; i < source.size(); ++i)
            for (size_t j = 0; j < columns; ++j) out(i, j) = source[i][j];
        return Expected<Array2D<T>>::Of(std::move(out));
    }

    // For tests: forget that saving was switched off by an unmovable damaged file.
    static void ResetForTests();

  private:
    static LoadGameResult KeepAside(LoadGameResult result, const std::string& path,
                                    const char* why);
    static Outcome Failed(std::string why);
    static inline std::string savingBlocked_;  // why saving is off; empty while it is on
    static inline std::string saveProblem_, firstSaveFailure_;
};
