/*
 * Copies the store's level queue into a jagged record, row by row through a fixed-size grid.
 */
#include "game/state/SaveData_Level.h"

#include "game/state/Informations.h"

SaveData_Level SaveData_Level::FromStore() {
    return {SerializeNonSerializables_New()};
}

std::vector<JaggedRow> SaveData_Level::SerializeNonSerializables_New() {
    std::vector<JaggedRow> rows;
    // A null queue gives an empty record, just as a queue without rows does.
    if (!Informations::SingleLevelToSave) return rows;
    for (const LevelRow& row : *Informations::SingleLevelToSave) {
        Array2D<int32_t> cells(kLevelColumns, kLevelRowValues);
        for (int x = 0; x < kLevelColumns; ++x)
            for (int v = 0; v < kLevelRowValues; ++v) cells(x, v) = row[x][v];
        rows.push_back(ToJaggedArray(cells));
    }
    return rows;
}
