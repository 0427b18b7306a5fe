#pragma once
#include <string>

#include "game/state/SaveData_BallCount.h"
#include "game/state/SaveData_Level.h"

// Writes the two level-file documents exactly as .NET's XmlSerializer does: UTF-8 without a
// byte-order mark, the declaration line, the two XML Schema namespace declarations on the
// root, two-space indentation, LF line ends, empty elements as <Name />, no final line end.
class LevelXmlWriter {
  public:
    static std::string Write(const SaveData_Level& level);
    static std::string Write(const SaveData_BallCount& counts);
};
