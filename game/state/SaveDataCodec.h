#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/state/Outcome.h"
#include "game/state/SaveData.h"

// How a save file lays out what the record does not say: the library name its classes are
// recorded under, and the backing-array lengths and change counters of the two lists. Unset
// list values mean "as Add fills a new list": backing arrays of 0, 4, 8, 16, ... entries and
// one change per entry.
struct SaveFileLayout {
    std::string library = kDefaultLibrary;
    std::optional<int32_t> dailyLoginCapacity, dailyLoginVersion;
    std::optional<int32_t> questCapacity, questVersion;

    static constexpr const char* kDefaultLibrary =
        "GameData, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
};

// The save record in the MS-NRBF format: the class `SaveData` with its 24 members, the two
// records `DailyLogin` and `Quest`, generic lists of them, and the legacy level lists.
class SaveDataCodec {
  public:
    static constexpr const char* kSystemLibrary =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

    static std::vector<uint8_t> Encode(const SaveData& data, const SaveFileLayout& layout = {});

    // What to do with the legacy members LevelList and LevelBallCount: the game never reads
    // them; the save tool shows them.
    enum class Legacy { Skip, Read };
    struct Decoded {
        SaveData data;
        SaveFileLayout layout;  // as found in the file
    };
    // Maps members by name and checks each; any library name is accepted. A failure says
    // what was wrong, at which offset, in which record and member.
    static Expected<Decoded> Decode(std::span<const uint8_t> bytes, Legacy legacy);

    // The backing-array length of a list that Add filled with `count` entries.
    static int32_t AddCapacity(size_t count);
};
