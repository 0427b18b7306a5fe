/*
 * Turns a save record into JSON text and back, strictly enough that a hand edit is either taken in
 * full or refused with the path of the bad value. Write renders each member to a string through
 * small formatting helpers and joins the strings with Record, which keeps the order it is given.
 * Read parses the text and hands the tree to a Reader, which first checks that the key set is
 * exact and then fills a SaveData member by member. The first problem found stops the reading, and
 * its message travels back through the Reader's error_. The key names stand both in the writing
 * and in the reading half, so the two must change together.
 */
#include "game/state/SaveDataJson.h"

#include <algorithm>
#include <limits>

#include "game/state/JsonValue.h"

namespace {

using engine::DateTime;

// A kind other than Utc and Local is written as "Unspecified". The three spellings are the ones
// Reader::Date accepts, so a change here needs the same change there.
const char* KindName(DateTime::Kind k) {
    switch (k) {
        case DateTime::Kind::Utc:
            return "Utc";
        case DateTime::Kind::Local:
            return "Local";
        default:
            return "Unspecified";
    }
}

// Writes one moment twice, as readable text and as ticks. Reader::Date takes the value from the
// ticks and refuses the record if the text disagrees, so both must come from the same DateTime.
std::string Date(const DateTime& d) {
    return "{\"iso\": \"" + d.ToIso() + "\", \"kind\": \"" + KindName(d.kind) +
           "\", \"ticks\": " + std::to_string(d.ticks) + "}";
}

// JSON knows just these two lower-case words, without quotes.
std::string Bool(bool b) {
    return b ? "true" : "false";
}

// Joins the formatted items on one line: {3, 5} gives "[3, 5]" and an empty list gives "[]". The
// separator goes before each item but the first, so none trails.
template <class T, class F>
std::string Flat(const std::vector<T>& items, F format) {
    std::string s = "[";
    for (size_t i = 0; i < items.size(); ++i) s += (i ? ", " : "") + format(items[i]);
    return s + "]";
}

// A list of blocks, one per line, each block indented by `indent` + 2.
template <class T, class F>
std::string Block(const std::vector<T>& items, const std::string& indent, F format) {
    // Without this an empty list would be spread over two lines, an opening and a closing bracket.
    if (items.empty()) return "[]";
    std::string s = "[\n";
    for (size_t i = 0; i < items.size(); ++i) {
        // The formatter is told the deeper indent, so a nested Block or Record lines up its own
        // closing bracket with the start of this entry.
        s += indent + "  " + format(items[i], indent + "  ");
        // JSON allows no comma after the last entry, so that one gets the line break alone.
        s += i + 1 < items.size() ? ",\n" : "\n";
    }
    return s + indent + "]";
}

// Members of one record, keys already in sorted order.
std::string Record(const std::vector<std::pair<const char*, std::string>>& fields,
                   const std::string& indent) {
    // The values must already be JSON text, with strings quoted by the caller, since they are
    // pasted in unchanged. The keys are not escaped either, which holds as long as they are plain
    // literals. Nothing is sorted here: the caller's order is the order in the file.
    std::string s = "{\n";
    for (size_t i = 0; i < fields.size(); ++i) {
        s += indent + "  \"" + fields[i].first + "\": " + fields[i].second;
        s += i + 1 < fields.size() ? ",\n" : "\n";
    }
    return s + indent + "}";
}

// The six keys must match the table in Reader::Logins, which refuses both a stray and a missing
// one.
std::string Login(const std::shared_ptr<DailyLogin>& l, const std::string& indent) {
    // A null entry keeps its place in the list, so the entries after it do not shift.
    if (!l) return "null";
    return Record({{"collected", Bool(l->collected)},
                   {"completed", Bool(l->completed)},
                   {"currentAmount", std::to_string(l->currentAmount)},
                   {"goalAmount", std::to_string(l->goalAmount)},
                   {"rewardAmount", std::to_string(l->rewardAmount)},
                   {"text", JsonValue::Quote(l->text)}},
                  indent);
}

// Works like Login, with index and questType added. The eight keys must match the table in
// Reader::QuestsOf.
std::string QuestJson(const std::shared_ptr<Quest>& q, const std::string& indent) {
    if (!q) return "null";
    return Record({{"collected", Bool(q->collected)},
                   {"completed", Bool(q->completed)},
                   {"currentAmount", std::to_string(q->currentAmount)},
                   {"goalAmount", std::to_string(q->goalAmount)},
                   {"index", std::to_string(q->index)},
                   {"questType", std::to_string(q->questType)},
                   {"rewardAmount", std::to_string(q->rewardAmount)},
                   {"text", JsonValue::Quote(q->text)}},
                  indent);
}

// Gives Flat a single function to take as its formatter; std::to_string is overloaded, so its bare
// name could not be deduced as a template argument.
std::string Int(int32_t v) {
    return std::to_string(v);
}

// --- reading -------------------------------------------------------------------------------

class Reader {
  public:
    // Fills a local record and hands it out only after the last member has been read, so a caller
    // gets a complete record or an error, never a half-filled one.
    Expected<SaveData> Run(const JsonValue& root) {
        SaveData d;
        // The top level has no name to put in front of the message, so this error is returned
        // directly instead of going through Fail.
        if (root.type != JsonValue::Type::Object) return Failure("the JSON must be an object");
        // These are the 24 keys that Write produces. A new member needs an entry here, a step in
        // the chain below and a field in Write; with the entry missing, the reader would refuse
        // what Write produces.
        static const char* const kKeys[] = {"BallSkinOwnedList",
                                            "CurrentBallSkin",
                                            "DailyLoginCurrentDay",
                                            "DailyLoginDayIncreased",
                                            "DailyLoginLastIncreasedDate",
                                            "DailyLoginList",
                                            "GameRanOnThisDeviceBefore",
                                            "GetGoldReady",
                                            "GetGold_LastCollectedTime_long",
                                            "HighScore",
                                            "LatestLevel",
                                            "LevelBallCount",
                                            "LevelList",
                                            "PlayedALevel",
                                            "QuestDailyCollected",
                                            "QuestDailyCompleted",
                                            "QuestDailyCurrentAmount",
                                            "QuestLastQuestGivenDate",
                                            "QuestList",
                                            "RewardedAdReady",
                                            "RewardedAd_LastCollectedTime_long",
                                            "SoundOn",
                                            "TotalGold",
                                            "UserID"};
        // This has to come before the chain below, which dereferences the result of Find for each
        // key without testing it.
        if (!Keys(root, "", std::begin(kKeys), std::end(kKeys))) return Failure(error_);
        const auto* o = &root;
        // The && chain stops at the first member that fails, so one error is reported even if
        // several members are bad. It is the first in this order, not in the order of the text:
        // with HighScore and TotalGold both wrong, HighScore is named.
        bool ok = Bool(*o, "GameRanOnThisDeviceBefore", d.GameRanOnThisDeviceBefore) &&
                  Bool(*o, "PlayedALevel", d.PlayedALevel) &&
                  Text(*o->Find("UserID"), "UserID", d.UserID) &&
                  Int32(*o, "HighScore", d.HighScore) && Int32(*o, "TotalGold", d.TotalGold) &&
                  Int32(*o, "LatestLevel", d.LatestLevel) && Bool(*o, "SoundOn", d.SoundOn) &&
                  Skins(*o->Find("BallSkinOwnedList"), d.BallSkinOwnedList) &&
                  Int32(*o, "CurrentBallSkin", d.CurrentBallSkin) &&
                  Ticks(*o->Find("GetGold_LastCollectedTime_long"),
                        "GetGold_LastCollectedTime_long", d.GetGold_LastCollectedTime_long) &&
                  Bool(*o, "GetGoldReady", d.GetGoldReady) &&
                  Ticks(*o->Find("RewardedAd_LastCollectedTime_long"),
                        "RewardedAd_LastCollectedTime_long", d.RewardedAd_LastCollectedTime_long) &&
                  Bool(*o, "RewardedAdReady", d.RewardedAdReady) &&
                  Levels(*o->Find("LevelList"), d.LevelList) &&
                  BallCountsOf(*o->Find("LevelBallCount"), d.LevelBallCount) &&
                  Logins(*o->Find("DailyLoginList"), d.DailyLoginList) &&
                  Date(*o->Find("DailyLoginLastIncreasedDate"), "DailyLoginLastIncreasedDate",
                       d.DailyLoginLastIncreasedDate) &&
                  Bool(*o, "DailyLoginDayIncreased", d.DailyLoginDayIncreased) &&
                  Int32(*o, "DailyLoginCurrentDay", d.DailyLoginCurrentDay) &&
                  QuestsOf(*o->Find("QuestList"), d.QuestList) &&
                  Bool(*o, "QuestDailyCompleted", d.QuestDailyCompleted) &&
                  Bool(*o, "QuestDailyCollected", d.QuestDailyCollected) &&
                  Date(*o->Find("QuestLastQuestGivenDate"), "QuestLastQuestGivenDate",
                       d.QuestLastQuestGivenDate) &&
                  Int32(*o, "QuestDailyCurrentAmount", d.QuestDailyCurrentAmount);
        // A step returns false by way of Fail, so error_ holds the message by now.
        if (!ok) return Failure(error_);
        return Expected<SaveData>::Of(std::move(d));
    }

  private:
    Expected<SaveData> Failure(const std::string& why) { return Expected<SaveData>::Failure(why); }
    // Returns false so that a check can record its message and give up in one statement. A text
    // value for HighScore ends as: "HighScore": is a string, expected a 32-bit integer.
    bool Fail(const std::string& path, const std::string& what) {
        error_ = "\"" + path + "\": " + what;
        return false;
    }
    // The article is part of each name because Expect puts it straight after "is". The switch has
    // no default, so a compiler can warn when a new type is not handled.
    static const char* TypeName(const JsonValue& v) {
        switch (v.type) {
            case JsonValue::Type::Null:
                return "null";
            case JsonValue::Type::Bool:
                return "a boolean";
            case JsonValue::Type::Integer:
                return "a number";
            case JsonValue::Type::String:
                return "a string";
            case JsonValue::Type::Array:
                return "an array";
            case JsonValue::Type::Object:
                return "an object";
        }
        return "?";
    }
    // The gate in front of each read of a value: the typed fields of a JsonValue are used only
    // after its type has passed here. The text in `what` completes the phrase "expected ...".
    bool Expect(const JsonValue& v, JsonValue::Type t, const std::string& path, const char* what) {
        if (v.type == t) return true;
        return Fail(path, std::string("is ") + TypeName(v) + ", expected " + what);
    }
    // The object must have exactly these keys; a stray key (often a misspelt one) is named
    // before the keys that are missing.
    template <class It>
    bool Keys(const JsonValue& o, const std::string& path, It begin, It end) {
        // First pass, over what the text contains. A misspelt "HighScor" is reported under that
        // spelling, which helps more than hearing that HighScore is missing.
        for (const auto& member : o.members) {
            const std::string& key = member.key;
            // The key is a std::string, so == compares the characters and not the pointers.
            if (std::find_if(begin, end, [&](const char* k) { return key == k; }) == end)
                return Fail(path.empty() ? key : path + "." + key,
                            "is not a member of the save record");
        }
        // Second pass, over what is required. Once it succeeds, Find on a listed key is known to
        // give a value, and the callers rely on that. The path is prefixed only when there is one:
        // "text" inside "DailyLoginList[0]" is named "DailyLoginList[0].text", while a top-level
        // key stands alone.
        for (It k = begin; k != end; ++k)
            if (!o.Find(*k)) return Fail(path.empty() ? *k : path + "." + *k, "missing");
        return true;
    }
    // For top-level members, where the key is also the whole path. The key must have passed Keys
    // before, as the result of Find is not tested. Inside the class this name hides the free
    // function Bool that does the writing.
    bool Bool(const JsonValue& o, const char* key, bool& out) {
        return BoolAt(*o.Find(key), key, out);
    }
    // Only true and false count; a number such as 1 is refused and `out` keeps its value.
    bool BoolAt(const JsonValue& v, const std::string& path, bool& out) {
        if (!Expect(v, JsonValue::Type::Bool, path, "true or false")) return false;
        out = v.boolean;
        return true;
    }
    // The top-level counterpart of Int32At, under the same condition as Bool: the key has been
    // checked already.
    bool Int32(const JsonValue& o, const char* key, int32_t& out) {
        return Int32At(*o.Find(key), key, out);
    }
    // The range is tested on the wider parsed value before the cast, because the cast would
    // silently change a number that does not fit. 2147483647 is accepted, and 2147483648 is
    // refused with its value in the message.
    bool Int32At(const JsonValue& v, const std::string& path, int32_t& out) {
        if (!Expect(v, JsonValue::Type::Integer, path, "a 32-bit integer")) return false;
        if (v.integer < std::numeric_limits<int32_t>::min() ||
            v.integer > std::numeric_limits<int32_t>::max())
            return Fail(path, std::to_string(v.integer) + " does not fit a 32-bit integer");
        out = static_cast<int32_t>(v.integer);
        return true;
    }
    // Tick counts need 64 bits, so Int32At will not do. Both ends of the range, 0 and
    // DateTime::kMaxTicks, are accepted, and a value outside it is refused before a DateTime is
    // made from it.
    bool Ticks(const JsonValue& v, const std::string& path, int64_t& out) {
        if (!Expect(v, JsonValue::Type::Integer, path, "a tick count")) return false;
        if (v.integer < 0 || v.integer > DateTime::kMaxTicks)
            return Fail(path, std::to_string(v.integer) + " is not a date-time tick count");
        out = v.integer;
        return true;
    }
    // There is no limit on length or content here, and an empty string is accepted.
    bool Text(const JsonValue& v, const std::string& path, std::string& out) {
        if (!Expect(v, JsonValue::Type::String, path, "a string")) return false;
        out = v.string;
        return true;
    }
    // Reads the ticks and the kind first and the text last, because the text is not parsed but
    // compared with what the finished date would print.
    bool Date(const JsonValue& v, const std::string& path, DateTime& out) {
        static const char* const kKeys[] = {"iso", "kind", "ticks"};
        // The order matters: the object test guards Keys, and Keys guards the Find calls here and
        // below.
        if (!Expect(v, JsonValue::Type::Object, path, "a date {\"iso\", \"kind\", \"ticks\"}") ||
            !Keys(v, path, std::begin(kKeys), std::end(kKeys)) ||
            !Ticks(*v.Find("ticks"), path + ".ticks", out.ticks))
            return false;
        const JsonValue& kind = *v.Find("kind");
        if (!Expect(kind, JsonValue::Type::String, path + ".kind",
                    "\"Unspecified\", \"Utc\" or \"Local\""))
            return false;
        // The comparison is exact, so "utc" is refused rather than taken as Unspecified.
        if (kind.string == "Unspecified")
            out.kind = DateTime::Kind::Unspecified;
        else if (kind.string == "Utc")
            out.kind = DateTime::Kind::Utc;
        else if (kind.string == "Local")
            out.kind = DateTime::Kind::Local;
        else
            return Fail(path + ".kind", "\"" + kind.string + "\" is not Unspecified, Utc or Local");
        const JsonValue& iso = *v.Find("iso");
        if (!Expect(iso, JsonValue::Type::String, path + ".iso", "a string")) return false;
        // By now `out` has both its ticks and its kind, so ToIso gives the text Write would
        // produce. Changing only one of "iso" and "ticks" by hand is therefore refused, and the
        // message shows the text that belongs to the ticks.
        if (iso.string != out.ToIso())
            return Fail(path + ".iso", "\"" + iso.string + "\" is not the date of the ticks (" +
                                           out.ToIso() + ")");
        return true;
    }
    // The shared reader for the nullable lists. The caller supplies `element`, which fills one
    // item and reports its own errors under the path it is given.
    template <class T, class F>
    bool ListOf(const JsonValue& v, const std::string& path, std::shared_ptr<std::vector<T>>& out,
                F element) {
        // A null leaves `out` as the caller had it and counts as success. It is kept apart from
        // [], which gives a list without entries.
        if (v.type == JsonValue::Type::Null) return true;
        if (!Expect(v, JsonValue::Type::Array, path, "an array or null")) return false;
        out = std::make_shared<std::vector<T>>();
        out->reserve(v.items.size());
        for (size_t i = 0; i < v.items.size(); ++i) {
            // The item is read into a local and then moved in, since a std::vector<bool> has no
            // real bool elements a reference could point to. The braces start numbers at 0 and
            // pointers at null.
            T item{};
            // The index counts from 0, so the third entry of LevelList is named "LevelList[2]".
            // The entries read before a failure stay in `out`, but Run then discards the whole
            // record.
            if (!element(v.items[i], path + "[" + std::to_string(i) + "]", item)) return false;
            out->push_back(std::move(item));
        }
        return true;
    }
    // Goes through ListOf, so null is allowed for the list but not for an entry, which must be
    // true or false.
    bool Skins(const JsonValue& v, std::shared_ptr<SkinOwnership>& out) {
        return ListOf(
            v, "BallSkinOwnedList", out,
            [&](const JsonValue& e, const std::string& p, bool& b) { return BoolAt(e, p, b); });
    }
    // Each count gets the 32-bit range check and nothing more; negative numbers pass.
    bool BallCountsOf(const JsonValue& v, std::shared_ptr<BallCounts>& out) {
        return ListOf(
            v, "LevelBallCount", out,
            [&](const JsonValue& e, const std::string& p, int32_t& n) { return Int32At(e, p, n); });
    }
    // Unlike ListOf this refuses null, because a cell inside a level has to be an array. Each
    // number is appended as 0 and then filled in place through the reference from emplace_back,
    // which is used before the vector can grow again.
    bool IntArray(const JsonValue& v, const std::string& path, std::vector<int32_t>& out) {
        if (!Expect(v, JsonValue::Type::Array, path, "an array of integers")) return false;
        for (size_t i = 0; i < v.items.size(); ++i)
            if (!Int32At(v.items[i], path + "[" + std::to_string(i) + "]", out.emplace_back()))
                return false;
        return true;
    }
    // Walks level, row, column and value, four arrays deep, and adds an index to the path at each
    // step: "LevelList[0][1][2][3]" is value 3 of column 2 in row 1 of level 0. Only the list
    // itself may be null. The number of rows, columns and values is not checked here.
    bool Levels(const JsonValue& v, std::shared_ptr<LegacyLevelList>& out) {
        return ListOf(
            v, "LevelList", out,
            [&](const JsonValue& level, const std::string& lp, std::vector<JaggedRow>& rows) {
                if (!Expect(level, JsonValue::Type::Array, lp, "an array of rows")) return false;
                for (size_t r = 0; r < level.items.size(); ++r) {
                    const std::string rp = lp + "[" + std::to_string(r) + "]";
                    const JsonValue& row = level.items[r];
                    if (!Expect(row, JsonValue::Type::Array, rp, "an array of columns"))
                        return false;
                    // The reference stays valid for the column loop, because `rows` grows again
                    // only with the next row.
                    auto& rowOut = rows.emplace_back();
                    for (size_t c = 0; c < row.items.size(); ++c)
                        if (!IntArray(row.items[c], rp + "[" + std::to_string(c) + "]",
                                      rowOut.emplace_back()))
                            return false;
                }
                return true;
            });
    }
    // Each entry must be an object with exactly the six keys that Login writes.
    bool Logins(const JsonValue& v, std::shared_ptr<DailyLogins>& out) {
        return ListOf(
            v, "DailyLoginList", out,
            [&](const JsonValue& e, const std::string& p, std::shared_ptr<DailyLogin>& l) {
                static const char* const kKeys[] = {"collected",  "completed",    "currentAmount",
                                                    "goalAmount", "rewardAmount", "text"};
                if (!Expect(e, JsonValue::Type::Object, p, "a daily login record") ||
                    !Keys(e, p, std::begin(kKeys), std::end(kKeys)))
                    return false;
                // Made only after the shape is known to be right, so a refused entry leaves the
                // pointer null. The Find calls below rely on the same check.
                l = std::make_shared<DailyLogin>();
                return BoolAt(*e.Find("collected"), p + ".collected", l->collected) &&
                       BoolAt(*e.Find("completed"), p + ".completed", l->completed) &&
                       Int32At(*e.Find("currentAmount"), p + ".currentAmount", l->currentAmount) &&
                       Int32At(*e.Find("goalAmount"), p + ".goalAmount", l->goalAmount) &&
                       Int32At(*e.Find("rewardAmount"), p + ".rewardAmount", l->rewardAmount) &&
                       Text(*e.Find("text"), p + ".text", l->text);
            });
    }
    // The counterpart of QuestJson, built like Logins. The index and questType are taken as any
    // 32-bit number, without a check against the quests that exist.
    bool QuestsOf(const JsonValue& v, std::shared_ptr<Quests>& out) {
        return ListOf(
            v, "QuestList", out,
            [&](const JsonValue& e, const std::string& p, std::shared_ptr<Quest>& q) {
                static const char* const kKeys[] = {"collected",    "completed", "currentAmount",
                                                    "goalAmount",   "index",     "questType",
                                                    "rewardAmount", "text"};
                if (!Expect(e, JsonValue::Type::Object, p, "a quest record") ||
                    !Keys(e, p, std::begin(kKeys), std::end(kKeys)))
                    return false;
                q = std::make_shared<Quest>();
                return BoolAt(*e.Find("collected"), p + ".collected", q->collected) &&
                       BoolAt(*e.Find("completed"), p + ".completed", q->completed) &&
                       Int32At(*e.Find("currentAmount"), p + ".currentAmount", q->currentAmount) &&
                       Int32At(*e.Find("goalAmount"), p + ".goalAmount", q->goalAmount) &&
                       Int32At(*e.Find("index"), p + ".index", q->index) &&
                       Int32At(*e.Find("questType"), p + ".questType", q->questType) &&
                       Int32At(*e.Find("rewardAmount"), p + ".rewardAmount", q->rewardAmount) &&
                       Text(*e.Find("text"), p + ".text", q->text);
            });
    }

    // Holds the message of the check that failed, path included. Fail sets it and Run returns it;
    // as Read makes a new Reader for each text, nothing is left over from an earlier one.
    std::string error_;
};

}  // namespace

// The fields below must stay in byte order, since Record does not sort. Capitals come before the
// underscore there, which is why GetGoldReady precedes GetGold_LastCollectedTime_long.
std::string SaveDataJson::Write(const SaveData& d) {
    const std::string in = "  ";
    // Keeps a list that is absent, written as null, apart from one that is empty, written as [],
    // so that Read can tell them apart.
    auto list = [&](const auto& ptr, auto format) -> std::string {
        return ptr ? format(*ptr) : std::string("null");
    };
    std::vector<std::pair<const char*, std::string>> f = {
        {"BallSkinOwnedList", list(d.BallSkinOwnedList,
                                   [](const SkinOwnership& s) {
                                       // Flat takes a std::vector, so the flags are handed over as
                                       // one.
                                       return Flat(std::vector<bool>(s.begin(), s.end()),
                                                   [](bool b) { return Bool(b); });
                                   })},
        {"CurrentBallSkin", Int(d.CurrentBallSkin)},
        {"DailyLoginCurrentDay", Int(d.DailyLoginCurrentDay)},
        {"DailyLoginDayIncreased", Bool(d.DailyLoginDayIncreased)},
        {"DailyLoginLastIncreasedDate", Date(d.DailyLoginLastIncreasedDate)},
        {"DailyLoginList",
         list(d.DailyLoginList, [&](const DailyLogins& l) { return Block(l, in, Login); })},
        {"GameRanOnThisDeviceBefore", Bool(d.GameRanOnThisDeviceBefore)},
        {"GetGoldReady", Bool(d.GetGoldReady)},
        {"GetGold_LastCollectedTime_long", std::to_string(d.GetGold_LastCollectedTime_long)},
        {"HighScore", Int(d.HighScore)},
        {"LatestLevel", Int(d.LatestLevel)},
        {"LevelBallCount",
         list(d.LevelBallCount, [](const BallCounts& c) { return Flat(c, Int); })},
        {"LevelList",
         list(d.LevelList,
              [&](const LegacyLevelList& levels) {
                  // Three nested Blocks put levels at 4 spaces, rows at 6 and columns at 8. The
                  // values of one column are the innermost list and stay on one line, such as [2,
                  // 10].
                  return Block(
                      levels, in, [](const std::vector<JaggedRow>& rows, const std::string& i1) {
                          return Block(rows, i1, [](const JaggedRow& row, const std::string& i2) {
                              return Block(row, i2,
                                           [](const std::vector<int32_t>& cell,
                                              const std::string&) { return Flat(cell, Int); });
                          });
                      });
              })},
        {"PlayedALevel", Bool(d.PlayedALevel)},
        {"QuestDailyCollected", Bool(d.QuestDailyCollected)},
        {"QuestDailyCompleted", Bool(d.QuestDailyCompleted)},
        {"QuestDailyCurrentAmount", Int(d.QuestDailyCurrentAmount)},
        {"QuestLastQuestGivenDate", Date(d.QuestLastQuestGivenDate)},
        {"QuestList", list(d.QuestList, [&](const Quests& q) { return Block(q, in, QuestJson); })},
        {"RewardedAdReady", Bool(d.RewardedAdReady)},
        {"RewardedAd_LastCollectedTime_long", std::to_string(d.RewardedAd_LastCollectedTime_long)},
        {"SoundOn", Bool(d.SoundOn)},
        {"TotalGold", Int(d.TotalGold)},
        {"UserID", JsonValue::Quote(d.UserID)},
    };
    // The root record starts at the margin, and the text ends with a line break.
    return Record(f, "") + "\n";
}

// Text that is not JSON gets its own prefix, which tells it from valid JSON that does not fit the
// record.
Expected<SaveData> SaveDataJson::Read(std::string_view json) {
    auto parsed = JsonValue::Parse(json);
    if (!parsed) return Expected<SaveData>::Failure("not valid JSON: " + parsed.error);
    return Reader().Run(*parsed);
}
