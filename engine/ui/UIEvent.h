#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of actions a control calls (Unity's UnityEvent). Actions can be added and removed at
// run time, also from inside an action: one removed during an Invoke is not called after its
// removal, one added during an Invoke waits for the next.
template <class... Args>
class UIEvent {
  public:
    using Action = std::function<void(Args...)>;

    int AddListener(Action action) {
        int id = ++nextId_;
        listeners_.push_back({id, std::move(action)});
        return id;
    }
    void RemoveListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->id == id) {
                listeners_.erase(it);
                return;
            }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) {
        int lastId = nextId_;
        // Walk by id so removals and additions during a call are safe.
        int after = 0;
        while (true) {
            const Entry* next = nullptr;
            for (const Entry& e : listeners_)
                if (e.id > after && e.id <= lastId && (!next || e.id < next->id)) next = &e;
            if (!next) break;
            after = next->id;
            Action call = next->action;  // the entry may go away during the call
            call(args...);
        }
    }

  private:
    struct Entry {
        int id;
        Action action;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 0;
};

}  // namespace engine
