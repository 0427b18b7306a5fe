#pragma once
#include <cstdint>
#include <limits>

// Gold and the counters of the store stop at the largest value rather than wrap to a negative
// one (a wrapped value would be saved and kept).
inline int32_t AddSaturated(int32_t value, int32_t amount) {
    const int64_t sum = int64_t{value} + amount;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// Whether gold pays a price. Gold below zero (an old file may hold it) is kept as it is, but
// no purchase takes it lower, nor does a price below zero pay out.
inline bool CanPay(int32_t gold, int32_t price) {
    return price >= 0 && gold >= price;
}
