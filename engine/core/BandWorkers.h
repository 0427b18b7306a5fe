#pragma once
#include <functional>

namespace engine {

// Runs work(band) for bands 0..bands-1 on this thread and on helper threads kept from one call
// to the next, and returns once all are done. A thread started for each call cost a fault per
// stack page and a wait on the loader whenever another thread was loading a library (the
// audio mixer opens during the first frames): 8 ms before a band began. At most `helpers`
// helpers take part; a call made while another is running, or where there are no threads
// (the browser), draws every band itself. Allocates nothing.
template <class Work>
void RunBands(int bands, int helpers, const Work& work);
void RunBandsWith(int bands, int helpers, const std::function<void(int)>& work);

template <class Work>
void RunBands(int bands, int helpers, const Work& work) {
    if (bands <= 1 || helpers <= 0) {
        for (int b = 0; b < bands; ++b) work(b);  // no helpers: no function object either
        return;
    }
    // A reference is held without an allocation, whatever the work captures.
    RunBandsWith(bands, helpers, std::cref(work));
}

// The processors this process may run on (its affinity, not the machine's count): bands
// past them only take turns on the same processor, each band's set-up paid again.
int UsableCores();

}  // namespace engine
