#pragma once
#include <vector>

#include "game/state/Array2D.h"
#include "game/state/StateTypes.h"

// A level file's record: the level's rows in jagged form, in level order.
struct SaveData_Level {
    std::vector<JaggedRow> SingleLevelList;

    // The record of the store's SingleLevelToSave, for writing a level file.
    static SaveData_Level FromStore();
    // Each row of Informations.SingleLevelToSave in queue order, in jagged form; the store's
    // queue is left as it is.
    static std::vector<JaggedRow> SerializeNonSerializables_New();

    // The inverse of To2D: r arrays of c elements, element j of array i being cell [i, j].
    template <class T>
    static std::vector<std::vector<T>> ToJaggedArray(const Array2D<T>& twoDimensionalArray) {
        std::vector<std::vector<T>> out(twoDimensionalArray.Rows());
        for (size_t i = 0; i < out.size(); ++i) {
            out[i].reserve(twoDimensionalArray.Columns());
            for (size_t j = 0; j < twoDimensionalArray.Columns(); ++j)
                out[i].push_back(twoDimensionalArray(i, j));
        }
        return out;
    }
};
