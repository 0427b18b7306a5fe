#pragma once
#include <string>

namespace game {

// The player's answer to the advert consent question, kept in its own small file in the
// persistent data folder so it is asked once and not again after.
class ConsentStore {
  public:
    enum class Answer { None, Personalised, NonPersonalised };
    static constexpr const char* kFileName = "AdConsent.txt";

    // The file in the persistent data folder.
    ConsentStore();
    explicit ConsentStore(std::string path) : path_(std::move(path)) {}

    // None when there is no file; a damaged file is logged (naming it) and counts as none.
    // Safe on any thread.
    Answer Load() const;
    // Writes through a temporary file so a failed write never leaves half an answer.
    // Returns false (and logs why) when the answer could not be kept.
    bool Save(Answer answer) const;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace game
