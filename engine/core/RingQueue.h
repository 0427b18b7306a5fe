#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// A first-in-first-out queue in one ring of slots: taking from the front and adding at the
// back allocate nothing once it has held that many (std::deque allocates and frees a block
// every few dozen turns).
template <typename T>
class RingQueue {
  public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    T& front() { return slots_[head_]; }
    void pop_front() {
        head_ = (head_ + 1) % slots_.size();
        --count_;
    }
    void push_back(const T& value) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) % slots_.size()] = value;
        ++count_;
    }

  private:
    void Grow() {
        std::vector<T> bigger(slots_.empty() ? 16 : slots_.size() * 2);
        for (size_t i = 0; i < count_; ++i) bigger[i] = slots_[(head_ + i) % slots_.size()];
        slots_.swap(bigger);
        head_ = 0;
    }
    std::vector<T> slots_;
    size_t head_ = 0, count_ = 0;
};

}  // namespace engine
