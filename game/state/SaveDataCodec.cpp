/*
 * Turns the save record into NRBF bytes and back by way of an object graph. Encoding takes the
 * class shapes for the layout's library name, builds a graph of linked objects from the record and
 * hands that graph to the writer. Decoding lets the reader rebuild a graph, then looks members up
 * by name, checks their types and ranges and copies the values out. The file layout travels with
 * the record: what decoding finds (library name, array lengths, change counters) can be passed
 * back to encoding, so that a rewritten file keeps it. Identity is kept both ways, so a record
 * listed twice stays one record.
 */
#include "game/state/SaveDataCodec.h"

#include <cstdio>
#include <unordered_map>

#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

using namespace engine::nrbf;

namespace {

// The argument must already carry its library name. ListOf("Quest, " + lib) gives List`1[[Quest,
// <lib>]] after the namespace: the inner brackets keep the commas of the library name from reading
// as separators between type arguments.
std::string ListOf(const std::string& qualifiedElement) {
    return "System.Collections.Generic.List`1[[" + qualifiedElement + "]]";
}

// The two vectors run in parallel, and the order of `members` becomes the order of an object's
// `values`. The builder fills lists and records by that index, so moving an entry here means
// moving its index there. System classes pass an empty library.
std::shared_ptr<ClassType> MakeClass(std::string name, std::string library,
                                     std::vector<std::pair<std::string, TypeInfo>> members) {
    auto t = std::make_shared<ClassType>();
    t->name = std::move(name);
    t->library = std::move(library);
    for (auto& [n, type] : members) {
        t->memberNames.push_back(n);
        t->memberTypes.push_back(type);
    }
    return t;
}

const TypeInfo kBool = TypeInfo::Primitive(PrimitiveType::Boolean);
const TypeInfo kInt = TypeInfo::Primitive(PrimitiveType::Int32);
const TypeInfo kLong = TypeInfo::Primitive(PrimitiveType::Int64);
const TypeInfo kDate = TypeInfo::Primitive(PrimitiveType::DateTime);

// The class shapes for one library name, as .NET records them.
struct Shapes {
    // The name these shapes were built for; For compares it to decide whether the cached set still
    // fits.
    std::string library;
    std::shared_ptr<ClassType> saveData, dailyLogin, quest, loginList, questList, ballCountList,
        levelList, rowList;
    // The backing arrays are created from these single-element types, while the list shapes
    // declare `_items` with the matching array type: "Quest" here, "Quest[]" there.
    TypeInfo loginElement, questElement, levelElement, rowElement;

    explicit Shapes(const std::string& lib) : library(lib) {
        const std::string sys = SaveDataCodec::kSystemLibrary;
        // One level of the legacy list is a list of rows, and a row is an int[][]. The names nest
        // from the inside out, so this one has to exist before levelListName can wrap it.
        const std::string rowListName = ListOf("System.Int32[][], " + sys);
        const std::string loginListName = ListOf("DailyLogin, " + lib);
        const std::string questListName = ListOf("Quest, " + lib);
        // The element is itself a generic list, so its full name is qualified with the system
        // library, although the records named deeper inside other lists use `lib`.
        const std::string levelListName = ListOf(rowListName + ", " + sys);
        const std::string ballCountListName = ListOf("System.Int32, " + sys);
        loginElement = TypeInfo::Class("DailyLogin", lib);
        questElement = TypeInfo::Class("Quest", lib);
        levelElement = TypeInfo::SystemClass(rowListName);
        rowElement = TypeInfo::SystemClass("System.Int32[][]");

        // LoginList writes these six members by index, `completed` at 0 through `goalAmount` at 5.
        // Keep both in the same order.
        dailyLogin = MakeClass("DailyLogin", lib,
                               {{"completed", kBool},
                                {"collected", kBool},
                                {"text", TypeInfo::String()},
                                {"rewardAmount", kInt},
                                {"currentAmount", kInt},
                                {"goalAmount", kInt}});
        // QuestList writes these by index too. `index` comes first, so the members shared with
        // DailyLogin sit at other positions: `text` is 3 here and 2 there.
        quest = MakeClass("Quest", lib,
                          {{"index", kInt},
                           {"completed", kBool},
                           {"collected", kBool},
                           {"text", TypeInfo::String()},
                           {"questType", kInt},
                           {"rewardAmount", kInt},
                           {"currentAmount", kInt},
                           {"goalAmount", kInt}});
        // Every list gets the same three members, which List fills as values 0, 1 and 2. The array
        // type is the one thing that differs, because it names the element.
        auto list = [](std::string name, TypeInfo items) {
            return MakeClass(std::move(name), {},
                             {{"_items", std::move(items)}, {"_size", kInt}, {"_version", kInt}});
        };
        loginList = list(loginListName, TypeInfo::Class("DailyLogin[]", lib));
        questList = list(questListName, TypeInfo::Class("Quest[]", lib));
        ballCountList = list(ballCountListName, TypeInfo::PrimitiveArray(PrimitiveType::Int32));
        levelList = list(levelListName, TypeInfo::SystemClass(rowListName + "[]"));
        rowList = list(rowListName, TypeInfo::SystemClass("System.Int32[][][]"));

        // Build finds these members by name and dereferences the result unchecked, so a name must
        // be spelled the same in both places. The order here sets the order of the members in the
        // file.
        saveData =
            MakeClass("SaveData", lib,
                      {{"GameRanOnThisDeviceBefore", kBool},
                       {"PlayedALevel", kBool},
                       {"UserID", TypeInfo::String()},
                       {"HighScore", kInt},
                       {"TotalGold", kInt},
                       {"LatestLevel", kInt},
                       {"SoundOn", kBool},
                       {"BallSkinOwnedList", TypeInfo::PrimitiveArray(PrimitiveType::Boolean)},
                       {"CurrentBallSkin", kInt},
                       {"GetGold_LastCollectedTime_long", kLong},
                       {"GetGoldReady", kBool},
                       {"RewardedAd_LastCollectedTime_long", kLong},
                       {"RewardedAdReady", kBool},
                       {"LevelList", TypeInfo::SystemClass(levelListName)},
                       {"LevelBallCount", TypeInfo::SystemClass(ballCountListName)},
                       {"DailyLoginList", TypeInfo::SystemClass(loginListName)},
                       {"DailyLoginLastIncreasedDate", kDate},
                       {"DailyLoginDayIncreased", kBool},
                       {"DailyLoginCurrentDay", kInt},
                       {"QuestList", TypeInfo::SystemClass(questListName)},
                       {"QuestDailyCompleted", kBool},
                       {"QuestDailyCollected", kBool},
                       {"QuestLastQuestGivenDate", kDate},
                       {"QuestDailyCurrentAmount", kInt}});
    }

    // Saves are written one after another with the same library name; keep the last shapes.
    static const Shapes& For(const std::string& lib) {
        // One set is kept. Asking for another library name replaces it and ends the life of the
        // reference handed out before, so a caller should finish with one set before asking for
        // the next.
        static std::unique_ptr<Shapes> cached;
        if (!cached || cached->library != lib) cached = std::make_unique<Shapes>(lib);
        return *cached;
    }
};

// Builds the graph for one record. It keeps references to the shapes and the layout, so both must
// outlive it, and it serves a single Build because that call moves the graph out.
class GraphBuilder {
  public:
    GraphBuilder(const Shapes& s, const SaveFileLayout& layout) : s_(s), layout_(layout) {}

    Graph Build(const SaveData& d) {
        Object& root = g_.NewClass(s_.saveData);
        g_.SetRoot(&root);
        // Members are set by name here, unlike the list records below. A member that is not set
        // keeps the value NewClass gave it, which is how an absent list or array is left out.
        auto set = [&](const char* member, Value v) { *root.Member(member) = std::move(v); };
        auto b = [](bool v) { return Value::Of(Primitive::Bool(v)); };
        auto i = [](int32_t v) { return Value::Of(Primitive::Int32(v)); };
        set("GameRanOnThisDeviceBefore", b(d.GameRanOnThisDeviceBefore));
        set("PlayedALevel", b(d.PlayedALevel));
        set("UserID", Value::Of(&g_.NewString(d.UserID)));
        set("HighScore", i(d.HighScore));
        set("TotalGold", i(d.TotalGold));
        set("LatestLevel", i(d.LatestLevel));
        set("SoundOn", b(d.SoundOn));
        // A null pointer and an empty vector stay distinct: the first skips the member, the second
        // writes an array of length 0, and Skins reads them back as the same two cases.
        if (d.BallSkinOwnedList) {
            const auto& skins = *d.BallSkinOwnedList;
            Object& a = g_.NewArray(kBool, static_cast<int32_t>(skins.size()));
            // Storing the bits is enough, since the elements get their Boolean type from the
            // array, which was made with kBool.
            for (size_t k = 0; k < skins.size(); ++k) a.values[k].primitive.bits = skins[k] ? 1 : 0;
            set("BallSkinOwnedList", Value::Of(&a));
        }
        set("CurrentBallSkin", i(d.CurrentBallSkin));
        set("GetGold_LastCollectedTime_long",
            Value::Of(Primitive::Int64(d.GetGold_LastCollectedTime_long)));
        set("GetGoldReady", b(d.GetGoldReady));
        set("RewardedAd_LastCollectedTime_long",
            Value::Of(Primitive::Int64(d.RewardedAd_LastCollectedTime_long)));
        set("RewardedAdReady", b(d.RewardedAdReady));
        // The legacy lists are written when the record has them. A record decoded with
        // Legacy::Read therefore carries them through a rewrite, while one decoded with
        // Legacy::Skip has null pointers here and drops them.
        if (d.LevelList) set("LevelList", Value::Of(&LevelList(*d.LevelList)));
        if (d.LevelBallCount) set("LevelBallCount", Value::Of(&BallCountList(*d.LevelBallCount)));
        if (d.DailyLoginList) set("DailyLoginList", Value::Of(&LoginList(*d.DailyLoginList)));
        set("DailyLoginLastIncreasedDate",
            Value::Of(Primitive::DateTime(d.DailyLoginLastIncreasedDate.ToBinaryRaw())));
        set("DailyLoginDayIncreased", b(d.DailyLoginDayIncreased));
        set("DailyLoginCurrentDay", i(d.DailyLoginCurrentDay));
        if (d.QuestList) set("QuestList", Value::Of(&QuestList(*d.QuestList)));
        set("QuestDailyCompleted", b(d.QuestDailyCompleted));
        set("QuestDailyCollected", b(d.QuestDailyCollected));
        set("QuestLastQuestGivenDate",
            Value::Of(Primitive::DateTime(d.QuestLastQuestGivenDate.ToBinaryRaw())));
        set("QuestDailyCurrentAmount", i(d.QuestDailyCurrentAmount));
        // After this the maps still hold pointers to objects that now belong to the returned
        // graph, so the builder must not be used again.
        return std::move(g_);
    }

  private:
    // A list object and its backing array; a new list's empty array is shared by every empty
    // list of the same element type, as .NET does.
    Object& List(const std::shared_ptr<ClassType>& type, const TypeInfo& element, size_t size,
                 std::optional<int32_t> capacity, std::optional<int32_t> version, Object*& items) {
        // A length recorded in the layout wins over the one Add would have reached. With 5 entries
        // and nothing recorded the array gets 8 slots; with 16 recorded it gets 16.
        int32_t length = capacity.value_or(SaveDataCodec::AddCapacity(size));
        // The list may have grown since the layout was read. With 4 recorded and 5 entries the
        // length becomes 5, so that the callers' loops stay inside the array.
        if (length < static_cast<int32_t>(size)) length = static_cast<int32_t>(size);
        // An empty list with a recorded length of, say, 4 does not come here: it gets its own
        // array of 4 unused slots, as a list does that was filled and then cleared.
        if (length == 0) {
            // The key joins the kind of element and its class name, so empty login and quest lists
            // do not end up with one array of the wrong type. The reference lets the next line
            // fill the map slot in place.
            Object*& empty = emptyArrays_[element.Describe() + '\n' + element.className];
            if (!empty) empty = &g_.NewArray(element, 0);
            items = empty;
        } else {
            items = &g_.NewArray(element, length);
        }
        Object& list = g_.NewClass(type);
        // Indices 0, 1 and 2 are `_items`, `_size` and `_version`, in the order the list shapes
        // declare them.
        list.values[0] = Value::Of(items);
        list.values[1] = Value::Of(Primitive::Int32(static_cast<int32_t>(size)));
        // Without a recorded counter the version equals the size, one change per Add. A recorded
        // counter is written unchanged, even if the number of entries is now different.
        list.values[2] = Value::Of(Primitive::Int32(version.value_or(static_cast<int32_t>(size))));
        return list;
    }

    // Creates the list first, then fills its backing array through `items`. Slots from
    // logins.size() up to the array's length are left as NewArray made them.
    Object& LoginList(const DailyLogins& logins) {
        Object* items;
        Object& list = List(s_.loginList, s_.loginElement, logins.size(),
                            layout_.dailyLoginCapacity, layout_.dailyLoginVersion, items);
        for (size_t k = 0; k < logins.size(); ++k) {
            const DailyLogin* l = logins[k].get();
            // A null entry still takes its slot and counts in the list's size; the slot keeps its
            // initial value.
            if (!l) continue;
            // Keyed by the record's address, so a record that appears twice gets one object and
            // two references to it. For {a, a} the first pass creates the object and the second
            // finds it. Nothing inside the block below adds to shared_.
            Object*& o = shared_[l];
            if (!o) {
                o = &g_.NewClass(s_.dailyLogin);
                // Numbers and flags replace just the primitive payload of their slot, while the
                // text is an object of its own and needs a whole new Value that refers to it.
                o->values[0].primitive = Primitive::Bool(l->completed);
                o->values[1].primitive = Primitive::Bool(l->collected);
                o->values[2] = Value::Of(&g_.NewString(l->text));
                o->values[3].primitive = Primitive::Int32(l->rewardAmount);
                o->values[4].primitive = Primitive::Int32(l->currentAmount);
                o->values[5].primitive = Primitive::Int32(l->goalAmount);
            }
            items->values[k] = Value::Of(o);
        }
        return list;
    }

    // Works as LoginList does, with the quest half of the layout and the same shared_ map. The map
    // can serve both lists because its keys are plain addresses and live records of different
    // types do not share one.
    Object& QuestList(const Quests& quests) {
        Object* items;
        Object& list = List(s_.questList, s_.questElement, quests.size(), layout_.questCapacity,
                            layout_.questVersion, items);
        for (size_t k = 0; k < quests.size(); ++k) {
            const Quest* q = quests[k].get();
            if (!q) continue;
            Object*& o = shared_[q];
            if (!o) {
                o = &g_.NewClass(s_.quest);
                // The positions follow the Quest shape, which begins with `index`; they cannot be
                // copied from the login record.
                o->values[0].primitive = Primitive::Int32(q->index);
                o->values[1].primitive = Primitive::Bool(q->completed);
                o->values[2].primitive = Primitive::Bool(q->collected);
                o->values[3] = Value::Of(&g_.NewString(q->text));
                o->values[4].primitive = Primitive::Int32(q->questType);
                o->values[5].primitive = Primitive::Int32(q->rewardAmount);
                o->values[6].primitive = Primitive::Int32(q->currentAmount);
                o->values[7].primitive = Primitive::Int32(q->goalAmount);
            }
            items->values[k] = Value::Of(o);
        }
        return list;
    }

    // The layout records nothing for the legacy lists, so they are laid out as Add would do it: 5
    // counts give an array of 8 with size 5 and version 5. The numbers sit directly in the array,
    // with no object per entry.
    Object& BallCountList(const BallCounts& counts) {
        Object* items;
        Object& list = List(s_.ballCountList, kInt, counts.size(), {}, {}, items);
        for (size_t k = 0; k < counts.size(); ++k)
            items->values[k].primitive = Primitive::Int32(counts[k]);
        return list;
    }

    // Nests four deep: a list of levels, each level a list of rows, each row an array of cells,
    // each cell an Int32 array. Inner objects are built completely before the outer slot refers to
    // them.
    Object& LevelList(const LegacyLevelList& levels) {
        Object* items;
        Object& list = List(s_.levelList, s_.levelElement, levels.size(), {}, {}, items);
        for (size_t k = 0; k < levels.size(); ++k) {
            Object* rowItems;
            // Each level is a list with its own size and spare slots, so a level of 3 rows has an
            // array of 4. Rows and cells are plain arrays and have exactly as many slots as
            // entries.
            Object& level = List(s_.rowList, s_.rowElement, levels[k].size(), {}, {}, rowItems);
            // Rows are arrays, so the backing array of a row list is a jagged array.
            rowItems->shape = ArrayShape::Jagged;
            for (size_t r = 0; r < levels[k].size(); ++r) {
                const JaggedRow& row = levels[k][r];
                Object& rowArray =
                    g_.NewArray(ArrayShape::Jagged, TypeInfo::PrimitiveArray(PrimitiveType::Int32),
                                {static_cast<int32_t>(row.size())});
                for (size_t c = 0; c < row.size(); ++c) {
                    // An empty cell gets its own array of length 0. The shared one in emptyArrays_
                    // is for the backing arrays of lists.
                    Object& cell = g_.NewArray(kInt, static_cast<int32_t>(row[c].size()));
                    for (size_t v = 0; v < row[c].size(); ++v)
                        cell.values[v].primitive = Primitive::Int32(row[c][v]);
                    rowArray.values[c] = Value::Of(&cell);
                }
                rowItems->values[r] = Value::Of(&rowArray);
            }
            items->values[k] = Value::Of(&level);
        }
        return list;
    }

    // Borrowed from the caller, like the layout below. In Encode both last longer than the
    // temporary builder.
    const Shapes& s_;
    const SaveFileLayout& layout_;
    Graph g_;
    // From a record's address to its object in the graph; filled by both record lists.
    std::unordered_map<const void*, Object*> shared_;
    // One empty backing array per element type, created when the first empty list of that type
    // needs it.
    std::unordered_map<std::string, Object*> emptyArrays_;
};

// Reads the record out of a decoded graph, member by member, by name.
class Mapper {
  public:
    // The mode decides whether the two legacy members are looked at; the rest of the record is
    // read the same way in both.
    explicit Mapper(SaveDataCodec::Legacy legacy) : legacy_(legacy) {}

    Expected<SaveDataCodec::Decoded> Run(const Graph& g) {
        SaveDataCodec::Decoded out;
        // Used without a null check: Decode gets here only after the reader has reported success.
        const Object* root = g.Root();
        if (!root->IsClass("SaveData"))
            return Expected<SaveDataCodec::Decoded>::Failure(
                "the file holds " + Article(root->Describe()) + " at offset " + Offset(*root) +
                ", not a SaveData record");
        // Reading stops at the first problem, so error_ describes that one, and the partly filled
        // record is thrown away with `out`.
        if (!Read(*root, out)) return Expected<SaveDataCodec::Decoded>::Failure(error_);
        return Expected<SaveDataCodec::Decoded>::Of(std::move(out));
    }

  private:
    // Gives the offset in decimal and hex: 300 becomes "300 (0x12c)". The longest 64-bit values
    // need 42 characters with the terminator, which fits the buffer.
    static std::string Offset(const Object& o) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%zu (0x%zx)", o.offset, o.offset);
        return buf;
    }
    static std::string Article(const std::string& noun) {
        return (noun[0] == 'a' || noun[0] == 'e' || noun[0] == 'i' || noun[0] == 'o' ||
                        noun[0] == 'u'
                    ? "an "
                    : "a ") +
               noun;
    }
    static std::string Describe(const Value& v) {
        switch (v.kind) {
            case Value::Kind::Null:
                return "null";
            case Value::Kind::Primitive:
                return Article(PrimitiveName(v.primitive.type));
            case Value::Kind::Object:
                return Article(v.object->Describe());
        }
        return "?";
    }
    // Returns false so that a check can store its message and leave in one statement. `path` names
    // the member at fault, and `where` supplies the record and offset that contain it.
    bool Fail(const Object& where, const std::string& path, const std::string& what) {
        error_ = path + ": " + what + " (in the " + where.Describe() + " record at offset " +
                 Offset(where) + ")";
        return false;
    }
    // A null result means the class has no such member, and the message is already stored, so
    // callers just return false. A member that is present but holds null comes back as a normal
    // pointer, for the caller to judge.
    const Value* Get(const Object& o, const std::string& path, const char* member) {
        const Value* v = o.Member(member);
        if (!v) Fail(o, path + "." + member, "missing");
        return v;
    }
    // The type must match exactly; nothing is widened or converted. An Int64 in an Int32 member is
    // refused even if its number would fit.
    bool Prim(const Object& o, const std::string& path, const char* member, PrimitiveType t,
              Primitive& out) {
        const Value* v = Get(o, path, member);
        if (!v) return false;
        if (v->kind != Value::Kind::Primitive || v->primitive.type != t)
            return Fail(o, path + "." + member,
                        "holds " + Describe(*v) + ", expected " + Article(PrimitiveName(t)));
        out = v->primitive;
        return true;
    }
    bool Bool(const Object& o, const std::string& path, const char* m, bool& out) {
        Primitive p;
        if (!Prim(o, path, m, PrimitiveType::Boolean, p)) return false;
        out = p.AsBool();
        return true;
    }
    bool Int(const Object& o, const std::string& path, const char* m, int32_t& out) {
        Primitive p;
        if (!Prim(o, path, m, PrimitiveType::Int32, p)) return false;
        out = p.AsInt32();
        return true;
    }
    bool Ticks(const Object& o, const std::string& path, const char* m, int64_t& out) {
        Primitive p;
        if (!Prim(o, path, m, PrimitiveType::Int64, p)) return false;
        out = p.AsInt64();
        // `out` is already written when the range is checked, so its value means nothing after a
        // failure. Zero is accepted, which is also the member's default in the record.
        if (out < 0 || out > engine::DateTime::kMaxTicks)
            return Fail(o, path + "." + m,
                        "holds " + std::to_string(out) + ", not a date-time tick count");
        return true;
    }
    bool Date(const Object& o, const std::string& path, const char* m, engine::DateTime& out) {
        Primitive p;
        if (!Prim(o, path, m, PrimitiveType::DateTime, p)) return false;
        // The raw value holds the kind and the tick count together, so they have to be separated
        // before the count can be compared with the limit.
        out = engine::DateTime::FromBinaryRaw(p.bits);
        if (out.ticks > engine::DateTime::kMaxTicks)
            return Fail(o, path + "." + m, "holds a date-time beyond the year 9999");
        // Kind 3 is .NET's local time in the repeated hour of a clock change: still local.
        if (static_cast<int>(out.kind) == 3) out.kind = engine::DateTime::Kind::Local;
        return true;
    }
    bool Text(const Object& o, const std::string& path, const char* m, std::string& out) {
        const Value* v = Get(o, path, m);
        if (!v) return false;
        // Encoding writes a string object for every text, so a null that is read and written again
        // comes back as an empty string.
        if (v->IsNull()) {  // an absent text reads as empty
            out.clear();
            return true;
        }
        if (v->kind != Value::Kind::Object || v->object->kind != Object::Kind::String)
            return Fail(o, path + "." + m, "holds " + Describe(*v) + ", expected a string");
        out = v->object->text;
        return true;
    }
    // An object member that must be a class, or null.
    bool ClassMember(const Object& o, const std::string& path, const char* m, const Object*& out) {
        const Value* v = Get(o, path, m);
        if (!v) return false;
        // Null with a true result means the file holds no list there, which is allowed. Callers
        // must test the pointer as well as the result.
        out = nullptr;
        if (v->IsNull()) return true;
        if (v->kind != Value::Kind::Object || v->object->kind != Object::Kind::Class)
            return Fail(o, path + "." + m, "holds " + Describe(*v) + ", expected a list");
        out = v->object;
        return true;
    }
    // One dimension starting at index 0; missing lower bounds count as 0. The shape is not
    // compared, so a jagged array passes too, and the rows of the legacy levels depend on that.
    static bool IsVector(const Object& a) {
        return a.kind == Object::Kind::Array && a.lengths.size() == 1 &&
               (a.lowerBounds.empty() || a.lowerBounds[0] == 0);
    }

    struct ListView {
        const Object* items = nullptr;  // null only for an empty list
        // `size` is the number of entries in use, `capacity` the full length of the backing array.
        // The view points into the graph and must not outlive it.
        int32_t size = 0, capacity = 0, version = 0;
    };
    // A generic list, whatever its type is called: its backing array and its size.
    bool List(const Object& list, const std::string& path, bool primitiveItems, ListView& out) {
        const Value* items = Get(list, path, "_items");
        if (!items || !Int(list, path, "_size", out.size)) return false;
        // The counter may be missing, in which case it stays 0. If it is there it must be an
        // Int32.
        if (list.Member("_version") && !Int(list, path, "_version", out.version)) return false;
        // A null array is accepted for an empty list. `items` then stays null, so callers may
        // touch it only when the size is above 0.
        if (items->IsNull()) {
            if (out.size != 0)
                return Fail(list, path + "._items",
                            "null, but the list's size is " + std::to_string(out.size));
            return true;
        }
        // An array of primitives holds its numbers in the slots and other arrays hold references.
        // `primitiveItems` says which part of a Value the caller will read, so a mismatch has to
        // stop here.
        if (items->kind != Value::Kind::Object || !IsVector(*items->object) ||
            (items->object->elementType.kind == BinaryType::Primitive) != primitiveItems)
            return Fail(list, path + "._items",
                        "holds " + Describe(*items) + ", expected a single-dimension array");
        out.items = items->object;
        // Taken from the array itself, because the list object has no member for it.
        out.capacity = static_cast<int32_t>(out.items->values.size());
        // This check is what allows the loops up to `size` to index the array directly. A size of
        // 5 in an array of 8 passes, 9 or -1 does not.
        if (out.size < 0 || out.size > out.capacity)
            return Fail(list, path + "._size",
                        std::to_string(out.size) + " does not fit a backing array of " +
                            std::to_string(out.capacity));
        return true;
    }
    // Element k of a list, which must be an object that passes `check`.
    const Object* Element(const ListView& l, int32_t k, const std::string& path,
                          const char* expected) {
        // `k` must be below the size that List has checked; it is not tested again here.
        const Value& v = l.items->values[static_cast<size_t>(k)];
        // `expected` is either a class name or the word "array". Classes are compared by name
        // without their library, so files recorded under another library name still match. Null,
        // primitives and strings fail.
        const bool fits = v.kind == Value::Kind::Object &&
                          (v.object->kind == Object::Kind::Class
                               ? v.object->type->name == expected
                               : std::string(expected) == "array" && IsVector(*v.object));
        if (!fits) {
            Fail(*l.items, path, "holds " + Describe(v) + ", expected " + Article(expected));
            return nullptr;
        }
        return v.object;
    }

    bool Read(const Object& r, SaveDataCodec::Decoded& out) {
        SaveData& d = out.data;
        const std::string p = "SaveData";
        // Kept so that the record can be written back under the library name it came with.
        out.layout.library = r.type->library;
        // Members are read in file order and the chain stops at the first one that fails, so a
        // file with several faults reports the earliest of these.
        if (!Bool(r, p, "GameRanOnThisDeviceBefore", d.GameRanOnThisDeviceBefore) ||
            !Bool(r, p, "PlayedALevel", d.PlayedALevel) || !Text(r, p, "UserID", d.UserID) ||
            !Int(r, p, "HighScore", d.HighScore) || !Int(r, p, "TotalGold", d.TotalGold) ||
            !Int(r, p, "LatestLevel", d.LatestLevel) || !Bool(r, p, "SoundOn", d.SoundOn) ||
            !Skins(r, p, d.BallSkinOwnedList) || !Int(r, p, "CurrentBallSkin", d.CurrentBallSkin) ||
            !Ticks(r, p, "GetGold_LastCollectedTime_long", d.GetGold_LastCollectedTime_long) ||
            !Bool(r, p, "GetGoldReady", d.GetGoldReady) ||
            !Ticks(r, p, "RewardedAd_LastCollectedTime_long",
                   d.RewardedAd_LastCollectedTime_long) ||
            !Bool(r, p, "RewardedAdReady", d.RewardedAdReady) ||
            !Logins(r, p, d.DailyLoginList, out.layout) ||
            !Date(r, p, "DailyLoginLastIncreasedDate", d.DailyLoginLastIncreasedDate) ||
            !Bool(r, p, "DailyLoginDayIncreased", d.DailyLoginDayIncreased) ||
            !Int(r, p, "DailyLoginCurrentDay", d.DailyLoginCurrentDay) ||
            !QuestsOf(r, p, d.QuestList, out.layout) ||
            !Bool(r, p, "QuestDailyCompleted", d.QuestDailyCompleted) ||
            !Bool(r, p, "QuestDailyCollected", d.QuestDailyCollected) ||
            !Date(r, p, "QuestLastQuestGivenDate", d.QuestLastQuestGivenDate) ||
            !Int(r, p, "QuestDailyCurrentAmount", d.QuestDailyCurrentAmount))
            return false;
        // In Skip mode the two legacy members are not even looked up, so a file that lacks them or
        // holds something odd there still loads.
        if (legacy_ == SaveDataCodec::Legacy::Read &&
            (!Levels(r, p, d.LevelList) || !LegacyBallCounts(r, p, d.LevelBallCount)))
            return false;
        return true;
    }

    bool Skins(const Object& r, const std::string& p, std::shared_ptr<SkinOwnership>& out) {
        const Value* v = Get(r, p, "BallSkinOwnedList");
        if (!v) return false;
        // Leaves `out` null, which keeps a missing array apart from an empty one.
        if (v->IsNull()) return true;
        if (v->kind != Value::Kind::Object || !IsVector(*v->object) ||
            v->object->elementType != TypeInfo::Primitive(PrimitiveType::Boolean))
            return Fail(r, p + ".BallSkinOwnedList",
                        "holds " + Describe(*v) + ", expected a Boolean array");
        out = std::make_shared<SkinOwnership>();
        out->reserve(v->object->values.size());
        for (const auto& e : v->object->values) out->push_back(e.primitive.AsBool());
        return true;
    }

    // A generic list of records; a record object that appears twice in the graph becomes the
    // same shared record, as the store expects.
    template <class Record, class ReadFields>
    bool RecordList(const Object& r, const std::string& p, const char* member,
                    const char* className,
                    std::shared_ptr<std::vector<std::shared_ptr<Record>>>& out,
                    std::optional<int32_t>& capacity, std::optional<int32_t>& version,
                    std::unordered_map<const Object*, std::shared_ptr<Record>>& seen,
                    ReadFields readFields) {
        const Object* list;
        ListView l;
        const std::string path = p + "." + member;
        if (!ClassMember(r, p, member, list)) return false;
        // With no list, `out` stays null and the layout's length and counter stay unset.
        if (!list) return true;
        if (!List(*list, path, false, l)) return false;
        // Kept for writing the list back unchanged: an array of 8 with 5 entries and a counter of
        // 12 gives capacity 8 and version 12, where the defaults would be 8 and 5.
        capacity = l.capacity;
        version = l.version;
        out = std::make_shared<std::vector<std::shared_ptr<Record>>>();
        out->reserve(static_cast<size_t>(l.size));
        for (int32_t k = 0; k < l.size; ++k) {
            const std::string at = path + "[" + std::to_string(k) + "]";
            const Object* o = Element(l, k, at, className);
            if (!o) return false;
            // The key is the object in the graph, so two slots that refer to one object yield the
            // same shared_ptr. A change made through one entry then shows in the other, as it did
            // before saving.
            auto& record = seen[o];
            if (!record) {
                auto made = std::make_shared<Record>();
                // The record enters the map only once its fields have been read, so a half-read
                // one is not handed out.
                if (!readFields(*o, at, *made)) return false;
                record = std::move(made);
            }
            out->push_back(record);
        }
        return true;
    }

    bool Logins(const Object& r, const std::string& p, std::shared_ptr<DailyLogins>& out,
                SaveFileLayout& layout) {
        return RecordList(r, p, "DailyLoginList", "DailyLogin", out, layout.dailyLoginCapacity,
                          layout.dailyLoginVersion, logins_,
                          [this](const Object& o, const std::string& at, DailyLogin& d) {
                              // Fields are found by name, so the order in which the file declares
                              // them does not matter here, unlike in the builder.
                              return Bool(o, at, "completed", d.completed) &&
                                     Bool(o, at, "collected", d.collected) &&
                                     Text(o, at, "text", d.text) &&
                                     Int(o, at, "rewardAmount", d.rewardAmount) &&
                                     Int(o, at, "currentAmount", d.currentAmount) &&
                                     Int(o, at, "goalAmount", d.goalAmount);
                          });
    }

    bool QuestsOf(const Object& r, const std::string& p, std::shared_ptr<Quests>& out,
                  SaveFileLayout& layout) {
        return RecordList(
            r, p, "QuestList", "Quest", out, layout.questCapacity, layout.questVersion, quests_,
            [this](const Object& o, const std::string& at, Quest& q) {
                return Int(o, at, "index", q.index) && Bool(o, at, "completed", q.completed) &&
                       Bool(o, at, "collected", q.collected) && Text(o, at, "text", q.text) &&
                       Int(o, at, "questType", q.questType) &&
                       Int(o, at, "rewardAmount", q.rewardAmount) &&
                       Int(o, at, "currentAmount", q.currentAmount) &&
                       Int(o, at, "goalAmount", q.goalAmount);
            });
    }

    // `holder` is used just for the message: it is the row that contains the value, since the
    // value may be null and have no offset of its own.
    bool IntArray(const Object& holder, const Value& v, const std::string& path,
                  std::vector<int32_t>& out) {
        if (v.kind != Value::Kind::Object || !IsVector(*v.object) ||
            v.object->elementType != TypeInfo::Primitive(PrimitiveType::Int32))
            return Fail(holder, path, "holds " + Describe(v) + ", expected an Int32 array");
        out.clear();
        for (const auto& e : v.object->values) out.push_back(e.primitive.AsInt32());
        return true;
    }

    // Undoes the builder's nesting. Paths grow with the depth, so SaveData.LevelList[2][0][1] is
    // cell 1 of row 0 in level 2.
    bool Levels(const Object& r, const std::string& p, std::shared_ptr<LegacyLevelList>& out) {
        const Object* list;
        ListView l;
        const std::string path = p + ".LevelList";
        if (!ClassMember(r, p, "LevelList", list)) return false;
        if (!list) return true;
        if (!List(*list, path, false, l)) return false;
        out = std::make_shared<LegacyLevelList>();
        for (int32_t k = 0; k < l.size; ++k) {
            const std::string at = path + "[" + std::to_string(k) + "]";
            // Element is not used because it compares a class name, and an inner list goes by a
            // long generic name. Checking that it is a class is enough, as List then demands the
            // members it needs.
            const Object* level = l.items->values[static_cast<size_t>(k)].object;
            ListView rows;
            if (!level || level->kind != Object::Kind::Class)
                return Fail(*l.items, at,
                            "holds " + Describe(l.items->values[static_cast<size_t>(k)]) +
                                ", expected a list");
            if (!List(*level, at, false, rows)) return false;
            auto& levelOut = out->emplace_back();
            for (int32_t ri = 0; ri < rows.size; ++ri) {
                const std::string rowPath = at + "[" + std::to_string(ri) + "]";
                const Object* row = Element(rows, ri, rowPath, "array");
                if (!row) return false;
                auto& rowOut = levelOut.emplace_back();
                // A new cell is appended as the argument and filled by the call. If the call
                // fails, the whole result is dropped, so the leftover cell does no harm.
                for (size_t c = 0; c < row->values.size(); ++c)
                    if (!IntArray(*row, row->values[c], rowPath + "[" + std::to_string(c) + "]",
                                  rowOut.emplace_back()))
                        return false;
            }
        }
        return true;
    }

    bool LegacyBallCounts(const Object& r, const std::string& p, std::shared_ptr<BallCounts>& out) {
        const Object* list;
        ListView l;
        const std::string path = p + ".LevelBallCount";
        if (!ClassMember(r, p, "LevelBallCount", list)) return false;
        if (!list) return true;
        if (!List(*list, path, true, l)) return false;
        out = std::make_shared<BallCounts>();
        // List has only established that the elements are primitives of some type, so Int32 is
        // checked here before AsInt32 is used. An empty list may have no array at all, hence the
        // null test.
        if (l.items && l.items->elementType != TypeInfo::Primitive(PrimitiveType::Int32))
            return Fail(*list, path + "._items",
                        "holds " + Article(l.items->Describe()) + ", expected an Int32 array");
        for (int32_t k = 0; k < l.size; ++k)
            out->push_back(l.items->values[static_cast<size_t>(k)].primitive.AsInt32());
        return true;
    }

    SaveDataCodec::Legacy legacy_;
    // Set by Fail and returned by Run as the failure text.
    std::string error_;
    // Separate maps per record type, because each holds a shared_ptr of its own type. They last as
    // long as the mapper, which Decode creates for a single file.
    std::unordered_map<const Object*, std::shared_ptr<DailyLogin>> logins_;
    std::unordered_map<const Object*, std::shared_ptr<Quest>> quests_;
};

}  // namespace

// Follows the growth of a .NET list: nothing for 0, then 4 slots, doubled when full. So 4 entries
// give 4, 5 give 8 and 9 give 16. `count` must not exceed 2^30, the largest power of two that fits
// the result.
int32_t SaveDataCodec::AddCapacity(size_t count) {
    if (count == 0) return 0;
    size_t c = 4;
    while (c < count) c *= 2;
    return static_cast<int32_t>(c);
}

std::vector<uint8_t> SaveDataCodec::Encode(const SaveData& data, const SaveFileLayout& layout) {
    // An empty library name in the layout selects the default one. The reference stays good for
    // this call, since nothing below asks For for another name.
    const Shapes& shapes =
        Shapes::For(layout.library.empty() ? SaveFileLayout::kDefaultLibrary : layout.library);
    Graph g = GraphBuilder(shapes, layout).Build(data);
    std::vector<uint8_t> bytes;
    std::string error;
    // The graph is built from fixed shapes with values of the declared types, so the writer
    // cannot refuse it.
    Writer::Encode(g, bytes, error);
    return bytes;
}

Expected<SaveDataCodec::Decoded> SaveDataCodec::Decode(std::span<const uint8_t> bytes,
                                                       Legacy legacy) {
    // Two stages can fail: the reader if the bytes do not form a graph, the mapper if the graph is
    // not a valid record. The mapper copies what it keeps, so the result does not depend on the
    // graph, which ends with this call.
    auto decoded = Reader::Decode(bytes);
    if (!decoded.ok()) return Expected<Decoded>::Failure(decoded.error->ToString());
    return Mapper(legacy).Run(decoded.graph);
}
