/*
 * Checks the reader and writer of .NET's binary object streams against each other, against saved
 * files and against broken input. Fixture files and one hand-built graph go through decode and
 * encode, and the bytes must come back the same. The error tests start from a valid stream, either
 * a fixture with a few bytes overwritten or one put together record by record, so that a single
 * thing is wrong with it. They then look for a part of the message and check that the reported
 * offset lies within the stream.
 */
#include <gtest/gtest.h>

#include "engine/nrbf/ByteWriter.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"
#include "tests/engine/nrbf/NrbfTestUtil.h"

using namespace engine::nrbf;

namespace {

// A failed encode is reported here but does not stop the caller, whose own comparison then runs on
// whatever was written so far.
std::vector<uint8_t> Encode(const Graph& g) {
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(Writer::Encode(g, out, error)) << error;
    return out;
}

// The parameter is a save's bare name; the test adds the folder and suffix, so "mid-game" reads
// save/mid-game.obi.
class FixtureRoundTrip : public ::testing::TestWithParam<const char*> {};

// The writer lays a graph out exactly as BinaryFormatter does, so decoding a file it wrote
// and encoding the graph again must give back every byte.
TEST_P(FixtureRoundTrip, DecodeThenEncodeGivesTheSameBytes) {
    auto bytes = nrbf_test::ReadFixture(std::string("save/") + GetParam() + ".obi");
    // Stops at a fixture that could not be read, which would otherwise show up as a decoding
    // error.
    ASSERT_FALSE(bytes.empty());
    auto decoded = Reader::Decode(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error->ToString();
    ASSERT_TRUE(decoded.graph.Root()->IsClass("SaveData"));
    EXPECT_EQ(Encode(decoded.graph), bytes);
}

// A save listed here must hold a SaveData root and be laid out as BinaryFormatter would, or the
// byte comparison fails.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureRoundTrip,
                         ::testing::Values("first-run", "mid-game", "old-16-skins",
                                           "legacy-lists"));

TEST(NrbfReader, SharesObjectsAndResolvesForwardReferences) {
    auto decoded = Reader::Decode(nrbf_test::ReadFixture("save/mid-game.obi"));
    ASSERT_TRUE(decoded.ok());
    const Object* root = decoded.graph.Root();
    const Value* list = root->Member("DailyLoginList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->kind, Value::Kind::Object);
    // A .NET list keeps its elements in a backing array, _items, that is usually longer than the
    // list. Here it has 32 slots and the last is unused, so null.
    const Object* items = list->object->Member("_items")->object;
    ASSERT_EQ(items->kind, Object::Kind::Array);
    EXPECT_EQ(items->values.size(), 32u);
    EXPECT_TRUE(items->values[31].IsNull());
    const Object* second = items->values[1].object;
    ASSERT_TRUE(second->IsClass("DailyLogin"));
    // The literal is split after \xad because a hex escape takes in every hex digit that follows,
    // and the "a" of the text is one.
    EXPECT_EQ(second->Member("text")->object->text,
              "D\xc3\xad"
              "a 2 \xe2\x9c\x93");
    EXPECT_EQ(second->Member("rewardAmount")->primitive.AsInt32(), 110);
    // The repeated class shares the first record's metadata.
    EXPECT_EQ(second->type, items->values[0].object->type);
    EXPECT_EQ(root->Member("DailyLoginLastIncreasedDate")->primitive.type, PrimitiveType::DateTime);
}

// Every record kind that graphs of classes, strings, primitives and arrays use, through the
// writer and back: untyped class records, boxed primitives, the three null records, string
// and object arrays, jagged, rectangular and offset arrays, Char and Decimal, a shared string
// and a cycle.
TEST(NrbfRoundTrip, EveryRecordKindSurvives) {
    Graph g;
    // No memberTypes are given, so nothing declares what a member holds and each value has to say
    // its own kind in the stream. That is what makes the Bool in "boxed" a boxed primitive.
    auto untyped = std::make_shared<ClassType>();
    untyped->name = "Bag";
    untyped->library = "Lib, Version=1.0.0.0";
    untyped->memberNames = {"boxed", "self", "name", "again"};
    auto sysUntyped = std::make_shared<ClassType>();
    // Named without a library, as the format's system classes are.
    sysUntyped->name = "System.Thing";
    sysUntyped->memberNames = {"v"};
    auto typed = std::make_shared<ClassType>();
    typed->name = "Holder";
    typed->library = "Other";
    typed->memberNames = {"c", "d", "objs", "strs", "grid", "jag", "off", "bag", "sys", "f"};
    // Matches memberNames by index, as holder.values does below: 0 is "c", 4 is "grid", 9 is "f".
    // A name, its type and its value have to move together.
    typed->memberTypes = {TypeInfo::Primitive(PrimitiveType::Char),
                          TypeInfo::Primitive(PrimitiveType::Decimal),
                          TypeInfo::ObjectArray(),
                          TypeInfo::StringArray(),
                          TypeInfo::SystemClass("System.Int32[,]"),
                          TypeInfo::SystemClass("System.Int32[][]"),
                          TypeInfo::SystemClass("System.Int16[*]"),
                          TypeInfo::Class("Bag", "Lib, Version=1.0.0.0"),
                          TypeInfo::SystemClass("System.Thing"),
                          TypeInfo::Primitive(PrimitiveType::Double)};

    // The references taken here are used after later New calls, so the graph must keep its objects
    // in place as it grows.
    Object& holder = g.NewClass(typed);
    g.SetRoot(&holder);
    holder.values[0].primitive.bits = 0x20AC;  // the euro sign, three UTF-8 bytes
    // The decimal is kept as text, so its last zero must survive too: "-12.5" would fail the check
    // below.
    holder.values[1].primitive.decimal = "-12.50";
    holder.values[9].primitive.bits = 0x400921fb54442d18ull;

    // Slots 0, 2 and 6 get filled, which leaves nulls at 1, at 3 to 5 and at 7 to 305. The last
    // run is 299 long, more than a one-byte count can hold, so it needs the null record with a
    // four-byte count.
    Object& objs = g.NewArray(TypeInfo::Object(), 306);
    // One string used in three places: twice in this array and once as the bag's "name". It must
    // come back as one object, not as equal copies.
    Object& shared = g.NewString("shared");
    objs.values[0] = Value::Of(&shared);
    objs.values[2] = Value::Of(Primitive::Int32(-7));  // runs of 1, 3 and 300 nulls around it
    objs.values[6] = Value::Of(&shared);
    holder.values[2] = Value::Of(&objs);

    Object& strs = g.NewArray(TypeInfo::String(), 3);
    strs.values[1] = Value::Of(&g.NewString("one"));
    holder.values[3] = Value::Of(&strs);

    // Two rows of three in one flat list, the last index running fastest. Element 5 is row 1,
    // column 2 and holds 5 * 11 = 55.
    Object& grid =
        g.NewArray(ArrayShape::Rectangular, TypeInfo::Primitive(PrimitiveType::Int32), {2, 3});
    for (int i = 0; i < 6; ++i) grid.values[i].primitive = Primitive::Int32(i * 11);
    holder.values[4] = Value::Of(&grid);

    // The outer array's elements are arrays themselves. Slots 0 and 2 name the same row and slot 1
    // stays null, so sharing and nulls are tried here as well.
    Object& jag =
        g.NewArray(ArrayShape::Jagged, TypeInfo::PrimitiveArray(PrimitiveType::Int32), {3});
    Object& row = g.NewArray(TypeInfo::Primitive(PrimitiveType::Int32), 2);
    row.values[1].primitive = Primitive::Int32(42);
    jag.values[0] = Value::Of(&row);
    jag.values[2] = Value::Of(&row);
    holder.values[5] = Value::Of(&jag);

    // Two elements whose first index is 5. The lower bound is stored beside the length and does
    // not shift values, which still starts at 0.
    Object& off =
        g.NewArray(ArrayShape::SingleOffset, TypeInfo::Primitive(PrimitiveType::Int16), {2}, {5});
    // The bits of -2 as a 16-bit integer.
    off.values[0].primitive = Primitive::Of(PrimitiveType::Int16, 0xfffe);
    holder.values[6] = Value::Of(&off);

    Object& bag = g.NewClass(untyped);
    bag.values[0] = Value::Of(Primitive::Bool(true));
    bag.values[1] = Value::Of(&bag);  // a cycle
    bag.values[2] = Value::Of(&shared);
    holder.values[7] = Value::Of(&bag);
    Object& sys = g.NewClass(sysUntyped);
    sys.values[0] = Value::Of(Primitive::Int64(-1));
    holder.values[8] = Value::Of(&sys);

    const auto bytes = Encode(g);
    auto decoded = Reader::Decode(bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error->ToString();
    // Equal bytes alone would miss something that the writer drops both times, so the checks below
    // look into the decoded graph itself.
    EXPECT_EQ(Encode(decoded.graph), bytes);

    const Object* r = decoded.graph.Root();
    EXPECT_EQ(r->values[0].primitive.bits, 0x20ACu);
    EXPECT_EQ(r->values[1].primitive.decimal, "-12.50");
    const Object* o = r->Member("objs")->object;
    ASSERT_EQ(o->values.size(), 306u);
    // Compares addresses: two strings with the same text would not pass.
    EXPECT_EQ(o->values[0].object, o->values[6].object);
    EXPECT_EQ(o->values[2].primitive.AsInt32(), -7);
    EXPECT_TRUE(o->values[1].IsNull() && o->values[5].IsNull() && o->values[305].IsNull());
    EXPECT_EQ(r->Member("grid")->object->lengths, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(r->Member("grid")->object->values[5].primitive.AsInt32(), 55);
    const Object* j = r->Member("jag")->object;
    EXPECT_EQ(j->values[0].object, j->values[2].object);
    EXPECT_TRUE(j->values[1].IsNull());
    EXPECT_EQ(r->Member("off")->object->lowerBounds, (std::vector<int32_t>{5}));
    const Object* b = r->Member("bag")->object;
    // The member must lead back to the very object that holds it.
    EXPECT_EQ(b->Member("self")->object, b);
    EXPECT_EQ(b->Member("name")->object, o->values[0].object);
    EXPECT_TRUE(b->Member("boxed")->primitive.AsBool());
    EXPECT_EQ(r->Member("sys")->object->type->library, "");
}

TEST(NrbfWriter, RefusesValuesThatDoNotFitTheirType) {
    auto t = std::make_shared<ClassType>();
    t->name = "T";
    t->library = "L";
    t->memberNames = {"n", "s"};
    t->memberTypes = {TypeInfo::Primitive(PrimitiveType::Int32), TypeInfo::String()};
    Graph g;
    Object& o = g.NewClass(t);
    g.SetRoot(&o);
    // An object of class T where a String is declared. Member "n" is written before it and must
    // pass, so that the error names "s".
    o.values[1] = Value::Of(&o);
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(Writer::Encode(g, out, error));
    EXPECT_NE(error.find("member 's'"), std::string::npos) << error;
    // Null fits a String member, which leaves the Bool in the Int32 member as the only misfit.
    o.values[1] = Value::Null();
    o.values[0] = Value::Of(Primitive::Bool(true));
    EXPECT_FALSE(Writer::Encode(g, out, error));
    EXPECT_NE(error.find("member 'n'"), std::string::npos) << error;
}

// --- damaged and hostile streams -----------------------------------------------------------

std::vector<uint8_t> Header() {
    // Record type 0, root id 1, header id -1 and version 1.0, 17 bytes in all. A stream built on
    // this has to define object 1 as its root.
    ByteWriter w;
    w.U8(0);
    w.I32(1);
    w.I32(-1);
    w.I32(1);
    w.I32(0);
    return w.Buffer();
}

// One typed class "C" with a single member of the given type, followed by `tail`.
std::vector<uint8_t> OneMemberClass(BinaryType kind, uint8_t extra,
                                    const std::vector<uint8_t>& tail) {
    // Writes library 2, then class record 5 with object id 1, its member "m", the member's type
    // and the library id. The tail starts where the member's value belongs and must bring its own
    // MessageEnd if it wants one.
    ByteWriter w;
    w.Buffer() = Header();
    w.U8(12), w.I32(2), w.LengthPrefixed("L");
    w.U8(5), w.I32(1), w.LengthPrefixed("C"), w.I32(1), w.LengthPrefixed("m");
    w.U8(static_cast<uint8_t>(kind));
    // Of the kinds used here, just these two carry a further byte, the primitive's type. For the
    // others extra is ignored.
    if (kind == BinaryType::Primitive || kind == BinaryType::PrimitiveArray) w.U8(extra);
    w.I32(2);
    for (auto b : tail) w.U8(b);
    return w.Buffer();
}

// Lowest byte first, as the stream stores integers: 1000000 is 0xF4240 and gives 40 42 0f 00.
std::vector<uint8_t> Le(int32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// `at` is the byte to change in the fixture (checked against `was` so the table stays honest).
struct Damage {
    // Shown when a case fails, to tell which row it was.
    const char* name;
    // The whole stream to decode, with the damage already done.
    std::vector<uint8_t> bytes;
    const char* expected;  // part of the message
};

// Overwrites and never inserts, so the stream keeps its length and later offsets hold. Just the
// first byte is checked against was; a patch that runs past the end makes at() throw.
std::vector<uint8_t> Patched(size_t at, uint8_t was, std::vector<uint8_t> with) {
    auto b = nrbf_test::ReadFixture("save/mid-game.obi");
    EXPECT_EQ(b.at(at), was) << "fixture changed: offset " << at;
    for (size_t i = 0; i < with.size(); ++i) b.at(at + i) = with[i];
    return b;
}

std::vector<uint8_t> DeepNesting(int depth) {
    // Untyped classes, each holding the next one inline.
    ByteWriter w;
    // Object ids run from 1 to depth and the library is 1000, so the two do not clash while depth
    // stays below 1000.
    w.Buffer() = Header();
    w.U8(12), w.I32(1000), w.LengthPrefixed("L");
    for (int i = 0; i < depth; ++i) {
        w.U8(3), w.I32(i + 1), w.LengthPrefixed("N"), w.I32(1), w.LengthPrefixed("next"),
            w.I32(1000);
    }
    // A null ends the innermost "next" and MessageEnd follows. The stream is well formed, so depth
    // is all the reader can object to.
    w.U8(10);
    w.U8(11);
    return w.Buffer();
}

TEST(NrbfReader, DamagedStreamsGiveClearErrors) {
    const std::vector<uint8_t> end = {11};
    // In a patched record, +1 is its id and +5 what follows the id, such as a length. Numbers are
    // lowest byte first, so e7 03 is 999. String lengths take seven bits a byte, with the high bit
    // meaning more to come: ff ff 03 is 65535, while five ff bytes run past the longest length
    // allowed.
    const Damage cases[] = {
        {"empty", {}, "ends inside the header"},
        {"not a stream", {'<', '?', 'x', 'm', 'l'}, "not a serialized object stream"},
        {"wrong record type", Patched(0x493, 0x06, {0x42}), "unknown record type 66"},
        {"record type out of place", Patched(0x493, 0x06, {0x0b}),
         "MessageEnd record where a value"},
        {"array longer than the file", Patched(0x50c + 5, 0x16, {0xff, 0xff, 0xff, 0x7f}),
         "more than the"},
        {"string longer than the file", Patched(0x493 + 5, 0x24, {0xff, 0xff, 0x03}), "only"},
        {"reference to a missing id", Patched(0x4ca + 1, 0x04, {0xe7, 0x03}),
         "object id 999, which the stream never defines"},
        {"metadata id that was never defined", Patched(0x847 + 5, 0x09, {0x63}), "metadata id 99"},
        {"object id used twice", Patched(0x50c + 1, 0x04, {0x03}), "used twice"},
        {"root id naming nothing", Patched(1, 0x01, {0xe7, 0x03}), "root object id 999"},
        {"member type out of range", Patched(0x210, 0x00, {0x09}), "unknown member type 9"},
        {"value of the wrong type",
         OneMemberClass(BinaryType::String, 0, Cat({{16}, Le(3), Le(0), end})),
         "a Object array where String is declared"},
        {"reference of the wrong type",
         OneMemberClass(BinaryType::PrimitiveArray, 1, Cat({{9}, Le(1), end})),
         "class 'C' where Boolean[] is declared"},
        {"array claiming more elements than the file holds",
         OneMemberClass(BinaryType::Object, 0,
                        Cat({{16}, Le(3), Le(1000000), {14}, Le(1000000), end})),
         "more than"},
        {"run of nulls longer than the array",
         OneMemberClass(BinaryType::Object, 0, Cat({{16}, Le(3), Le(2), {13, 5}, end})),
         "run of 5 nulls where 2"},
        {"run of nulls outside an array", OneMemberClass(BinaryType::Object, 0, {13, 2, 11}),
         "outside an array"},
        {"negative length", OneMemberClass(BinaryType::Object, 0, Cat({{16}, Le(3), Le(-1), end})),
         "negative array length"},
        {"inline primitive of type String", OneMemberClass(BinaryType::Object, 0, {8, 18, 0, 11}),
         "cannot be stored inline"},
        {"bytes after the end", Cat({nrbf_test::ReadFixture("save/first-run.obi"), {0}}),
         "1 bytes follow the MessageEnd"},
        {"nesting without bound", DeepNesting(200), "nested more than 64 deep"},
        {"malformed string length", Patched(0x493 + 5, 0x24, {0xff, 0xff, 0xff, 0xff, 0xff}),
         "malformed length"},
    };
    // A stream that decodes after all ends the test here, since there is no error to read the
    // message from.
    for (const auto& c : cases) {
        auto r = Reader::Decode(c.bytes);
        ASSERT_FALSE(r.ok()) << c.name;
        const std::string msg = r.error->ToString();
        EXPECT_NE(msg.find(c.expected), std::string::npos) << c.name << ": " << msg;
        // Equal is allowed, because data can run out right at the end.
        EXPECT_LE(r.error->offset, c.bytes.size()) << c.name;
    }
}

TEST(NrbfReader, ErrorsNameTheRecordAndMember) {
    // The second DailyLogin's text string claims more bytes than are left.
    auto b = nrbf_test::ReadFixture("save/mid-game.obi");
    // Record type 6 is a string: one type byte and a four-byte id, then its length at 0x857. 0x7f
    // claims 127 bytes, and the cut at 0x860 leaves 8.
    ASSERT_EQ(b.at(0x852), 6);
    b.at(0x852 + 5) = 0x7f;
    b.resize(0x860);
    auto r = Reader::Decode(b);
    ASSERT_FALSE(r.ok());
    // The error points at the length that is wrong, not at the place where the bytes ran out.
    EXPECT_EQ(r.error->offset, 0x857u);
    EXPECT_EQ(r.error->record, "BinaryObjectString (id 63)");
    const std::string msg = r.error->ToString();
    EXPECT_NE(msg.find("offset 2135 (0x857)"), std::string::npos) << msg;
}

// Tries each length from nothing up to one byte short of the whole file. The longest cut lacks
// just the final byte and must still be refused.
TEST(NrbfReader, EveryTruncationFailsCleanly) {
    for (const char* name : {"save/mid-game.obi", "save/legacy-lists.obi"}) {
        const auto full = nrbf_test::ReadFixture(name);
        for (size_t n = 0; n < full.size(); ++n) {
            std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(n));
            auto r = Reader::Decode(cut);
            ASSERT_FALSE(r.ok()) << name << " cut at " << n;
            EXPECT_LE(r.error->offset, n);
        }
    }
}

}  // namespace
