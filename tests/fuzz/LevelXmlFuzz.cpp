// Any text as a level file: a clean error, or rows that the writer writes and the reader reads
// back the same; the conversion into the store fails cleanly or gives 9 by 2 rows, whose
// content check always answers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/state/LevelContent.h"
#include "game/state/LevelXmlReader.h"
#include "game/state/LevelXmlWriter.h"
#include "game/state/SaveManager.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto level = LevelXmlReader::ParseLevel({reinterpret_cast<const char*>(data), size});
    if (!level) return 0;
    const std::string xml = LevelXmlWriter::Write(*level);
    auto again = LevelXmlReader::ParseLevel(xml);
    NV_FUZZ_CHECK(again);
    NV_FUZZ_CHECK(again->SingleLevelList == level->SingleLevelList);
    auto rows = SaveManager::SerializeNonSerializables_SaveManager_Levels_Separate(*level);
    if (!rows) return 0;
    NV_FUZZ_CHECK((*rows)->size() == level->SingleLevelList.size());
    // Playable or refused with a reason; never a crash.
    (void)LevelContent::Check(**rows);
    return 0;
}
