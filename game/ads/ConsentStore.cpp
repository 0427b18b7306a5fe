/*
 * Keeps the consent answer as a single word in a text file; a missing, unreadable or unrecognised
 * file counts as no answer. Save writes a ".tmp" file beside the real one and renames it into
 * place only once the write has succeeded.
 */
#include "game/ads/ConsentStore.h"

#include <cstdio>
#include <fstream>

#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace game {
namespace {
constexpr const char* kPersonalised = "personalised";
constexpr const char* kNonPersonalised = "non-personalised";
}  // namespace

ConsentStore::ConsentStore() : path_(engine::Folders::PersistentData() + "/" + kFileName) {}

ConsentStore::Answer ConsentStore::Load() const {
    if (!engine::FileExists(path_)) return Answer::None;
    std::string text;
    if (!engine::ReadWholeFile(path_, text)) {
        engine::Log::Error("Cannot read the advert consent file " + path_ + "; asking again");
        return Answer::None;
    }
    // The comparison below is exact, and Save itself ends the word with a newline.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text == kPersonalised) return Answer::Personalised;
    if (text == kNonPersonalised) return Answer::NonPersonalised;
    engine::Log::Error("The advert consent file " + path_ + " holds no known answer; asking again");
    return Answer::None;
}

bool ConsentStore::Save(Answer answer) const {
    // Saving None deletes the file, so the next Load finds no answer; it reports success even if
    // there was nothing to delete.
    if (answer == Answer::None) {
        std::remove(path_.c_str());
        return true;
    }
    std::string temp = path_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << (answer == Answer::Personalised ? kPersonalised : kNonPersonalised) << '\n';
        // Buffered text may reach the disk only on closing, so the stream is checked after close
        // to catch a late failure such as a full disk.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            engine::Log::Error("Cannot write the advert consent file " + temp +
                               "; the answer holds for this run only");
            return false;
        }
    }
    if (std::rename(temp.c_str(), path_.c_str()) != 0) {
        std::remove(temp.c_str());
        engine::Log::Error("Cannot replace the advert consent file " + path_ +
                           "; the answer holds for this run only");
        return false;
    }
    return true;
}

}  // namespace game
