#pragma once
#include <string_view>

#include "game/state/Outcome.h"
#include "game/state/SaveData_BallCount.h"
#include "game/state/SaveData_Level.h"

// Parses the two level-file documents. Element names are case-sensitive; namespace
// declarations, comments and whitespace between elements are ignored; any other element,
// stray text or a value that is not a 32-bit integer is an error that says where it is.
class LevelXmlReader {
  public:
    // <SaveData_Level><SingleLevelList><ArrayOfArrayOfInt><ArrayOfInt><int>..
    // Rows may be ragged here; the conversion into the store checks their shape.
    static Expected<SaveData_Level> ParseLevel(std::string_view xml);
    // <SaveData_BallCount><LevelBallCount><int>..; any 32-bit counts (a level whose count is
    // below 1 is refused when it is opened).
    static Expected<SaveData_BallCount> ParseBallCount(std::string_view xml);
};
