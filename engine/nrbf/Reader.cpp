/*
 * Decodes a serialized object stream into a Graph. Decode() runs a one-shot Reader: Run() checks
 * the header, then reads records until MessageEnd, with ReadObjectRecord, ReadValue, ReadClass and
 * ReadArray calling one another for objects nested inline. Objects are filed by id, and a
 * reference is only noted as a fixup, which ResolveFixups() fills once the records have been read.
 * Failure travels up as false, while the first error stays in error_ with its offset and the place
 * described by ctx_. Member counts and array lengths are checked against the bytes left before
 * memory is reserved for them.
 */
#include "engine/nrbf/Reader.h"

#include "engine/core/Utf8.h"

namespace engine::nrbf {
namespace {

// The numeric order matters: IsObjectRecord treats 1 to 7 as a range, and ReadObjectRecord sends
// values from 15 up to ReadArray.
enum Record : uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kBinaryObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kBinaryLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
};

// Returns null for an unknown byte, so callers holding a raw byte must test the result.
// Context::Record() does not, which is why ctx_.recordType may be set only to a known type.
const char* RecordName(uint8_t type) {
    switch (type) {
        case kHeader:
            return "SerializationHeader";
        case kClassWithId:
            return "ClassWithId";
        case kSystemClassWithMembers:
            return "SystemClassWithMembers";
        case kClassWithMembers:
            return "ClassWithMembers";
        case kSystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case kClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case kBinaryObjectString:
            return "BinaryObjectString";
        case kBinaryArray:
            return "BinaryArray";
        case kMemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case kMemberReference:
            return "MemberReference";
        case kObjectNull:
            return "ObjectNull";
        case kMessageEnd:
            return "MessageEnd";
        case kBinaryLibrary:
            return "BinaryLibrary";
        case kObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case kObjectNullMultiple:
            return "ObjectNullMultiple";
        case kArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case kArraySingleObject:
            return "ArraySingleObject";
        case kArraySingleString:
            return "ArraySingleString";
        default:
            return nullptr;
    }
}

// True for records that define an object with an id of its own; nulls, references, typed
// primitives and libraries are excluded.
bool IsObjectRecord(uint8_t type) {
    return (type >= kClassWithId && type <= kBinaryArray) || type == kArraySinglePrimitive ||
           type == kArraySingleObject || type == kArraySingleString;
}

}  // namespace

// The graph is handed over only on success; a partly built one dies with the local Reader. Moving
// it keeps the objects at their addresses, so the pointers between values still hold.
DecodeResult Reader::Decode(std::span<const uint8_t> bytes) {
    Reader r(bytes);
    DecodeResult result;
    if (r.Run())
        result.graph = std::move(r.graph_);
    else
        result.error = std::move(r.error_);
    return result;
}

// A null run of five bytes can stand for a huge number of elements, so the byte count alone does
// not bound an array. This budget, scaled from the stream's size, is shared by the stream's arrays
// and caps the slots they reserve together.
Reader::Reader(std::span<const uint8_t> bytes)
    : in_(bytes), elementBudget_(bytes.size() * kElementsPerByte + 64) {}

// A recordType of 0xff means no record is being read, and gives an empty text.
std::string Reader::Context::Record() const {
    if (recordType == 0xff) return {};
    std::string s = RecordName(recordType);
    if (className && !className->empty()) s += " '" + *className + "'";
    if (hasId) s += " (id " + std::to_string(id) + ")";
    return s;
}

std::string Reader::Context::Member() const {
    if (memberName) return "member '" + *memberName + "'";
    if (element >= 0) return "element " + std::to_string(element);
    return {};
}

// Keeps the first error and ignores later ones. The record and member texts are built here from
// ctx_, so ctx_ must still describe the failing place when this is called. Returning false lets
// callers fail and return in one statement.
bool Reader::FailAt(size_t offset, std::string what) {
    if (!error_) error_ = DecodeError{offset, ctx_.Record(), ctx_.Member(), std::move(what)};
    return false;
}

bool Reader::Truncated(const char* what) {
    return Fail(std::string("the stream ends inside ") + what);
}

// Reads the header, the records, then resolves references and finds the root, in that order. On
// false, error_ is set and graph_ may be half built.
bool Reader::Run() {
    uint8_t type;
    if (!in_.ReadU8(type)) return Truncated("the header");
    if (type != kHeader)
        return FailAt(0, "not a serialized object stream: it starts with record type " +
                             std::to_string(type) + " instead of a SerializationHeader");
    ctx_.recordType = kHeader;
    int32_t rootId, headerId, major, minor;
    if (!in_.ReadI32(rootId) || !in_.ReadI32(headerId) || !in_.ReadI32(major) ||
        !in_.ReadI32(minor))
        return Truncated("the header");
    // Offset 9 is where the major version starts: one type byte, then the root id and header id of
    // four bytes each.
    if (major != 1 || minor != 0)
        return FailAt(
            9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));

    for (;;) {
        ctx_ = {};
        const size_t at = in_.Position();
        if (!in_.ReadU8(type)) return Truncated("the record list: no MessageEnd record");
        if (type == kMessageEnd) break;
        if (type == kBinaryLibrary) {
            if (!ReadLibrary(at)) return false;
            continue;
        }
        if (!IsObjectRecord(type)) {
            const char* name = RecordName(type);
            return FailAt(at,
                          name ? std::string("a ") + name + " record cannot stand at the top level"
                               : "unknown record type " + std::to_string(type));
        }
        Object* o;
        if (!ReadObjectRecord(type, at, 0, o)) return false;
    }
    ctx_ = {};
    if (!in_.AtEnd())
        return Fail(std::to_string(in_.Remaining()) + " bytes follow the MessageEnd record");
    // Waits until the last record is in, because a reference may name an object that is defined
    // further on.
    if (!ResolveFixups()) return false;
    // The root id comes from the header, before its object has been read, so it can be looked up
    // only now. It sits at offset 1, right after the type byte.
    auto root = objects_.find(rootId);
    if (root == objects_.end())
        return FailAt(
            1, "the root object id " + std::to_string(rootId) + " names no object of the stream");
    graph_.SetRoot(root->second);
    return true;
}

// Expects the type byte to be consumed already. A library can turn up in the middle of a class or
// array, so the caller's context is put back on success; on failure the error has already been
// recorded.
bool Reader::ReadLibrary(size_t at) {
    const Context saved = ctx_;
    ctx_ = {};
    ctx_.recordType = kBinaryLibrary;
    int32_t id;
    std::string name;
    if (!in_.ReadI32(id)) return Truncated("a BinaryLibrary record");
    if (!ReadText(name, "library name")) return false;
    // ClassType::IsSystem() takes an empty library to mean a system class, so an empty name here
    // would blur the two.
    if (name.empty()) return FailAt(at, "a library with an empty name");
    if (!libraries_.emplace(id, std::move(name)).second)
        return FailAt(at, "library id " + std::to_string(id) + " is defined twice");
    ctx_ = saved;
    return true;
}

// Reads one value that starts with a record type byte. Class members pass a null nullRun, which
// forbids runs of nulls; array elements pass a counter. The counter is written only when a run is
// read, and the caller must then step over that many slots, since just the first is set here.
bool Reader::ReadValue(const TypeInfo& declared, Value& out, int32_t* nullRun, int depth) {
    for (;;) {
        const size_t at = in_.Position();
        uint8_t type;
        if (!in_.ReadU8(type)) return Truncated("a member value");
        switch (type) {
            case kBinaryLibrary:
                // A library may stand just before the inline record that first needs it.
                if (!ReadLibrary(at)) return false;
                continue;
            case kObjectNull:
                out = Value::Null();
                return true;
            case kObjectNullMultiple256:
            case kObjectNullMultiple: {
                if (!nullRun)
                    return FailAt(
                        at, std::string("a ") + RecordName(type) + " record outside an array");
                int32_t n;
                if (type == kObjectNullMultiple256) {
                    uint8_t b;
                    if (!in_.ReadU8(b)) return Truncated("an ObjectNullMultiple256 record");
                    n = b;
                } else if (!in_.ReadI32(n)) {
                    return Truncated("an ObjectNullMultiple record");
                }
                // A run of 0 would look to ReadElements like no run at all, and it would step over
                // one element.
                if (n < 1) return FailAt(at, "a run of " + std::to_string(n) + " nulls");
                *nullRun = n;
                out = Value::Null();
                return true;
            }
            case kMemberReference: {
                int32_t id;
                if (!in_.ReadI32(id)) return Truncated("a MemberReference record");
                out = Value::Null();
                // The fixup keeps the addresses of the slot and the declared type, so neither may
                // move before ResolveFixups(). Slots lie in a vector sized once, and the type
                // belongs to the shared class type, the array object or a static. The context is
                // copied so that a later error can still name this member. Until then the slot
                // reads as null.
                fixups_.push_back({&out, id, &declared, at, ctx_});
                return true;
            }
            case kMemberPrimitiveTyped: {
                PrimitiveType p;
                if (!ReadPrimitiveType(p, true)) return false;
                Primitive v;
                if (!ReadPrimitive(p, v)) return false;
                // A value that carries its own primitive type may stand only where Object is
                // declared; elsewhere a primitive has no record around it.
                if (declared.kind != BinaryType::Object)
                    return FailAt(at, std::string("a ") + PrimitiveName(p) + " value where " +
                                          declared.Describe() + " is declared");
                out = Value::Of(std::move(v));
                return true;
            }
            default:
                break;
        }
        if (!IsObjectRecord(type)) {
            const char* name = RecordName(type);
            return FailAt(at, name ? std::string("a ") + name + " record where a value is expected"
                                   : "unknown record type " + std::to_string(type));
        }
        Object* o;
        if (!ReadObjectRecord(type, at, depth, o)) return false;
        // Checked after the object is read, because an array's element type and dimensions are
        // known only then.
        if (auto wrong = TypeMismatch(*o, declared); !wrong.empty()) return FailAt(at, wrong);
        out = Value::Of(o);
        return true;
    }
}

// The type must have passed IsObjectRecord, as whatever is neither a string nor an array goes to
// ReadClass. Top-level records start at depth 0 and each object nested inline adds one; the limit
// keeps a deeply nested stream from exhausting the call stack.
bool Reader::ReadObjectRecord(uint8_t type, size_t at, int depth, Object*& out) {
    if (depth > kMaxDepth)
        return FailAt(at, "records nested more than " + std::to_string(kMaxDepth) + " deep");
    const Context saved = ctx_;
    bool ok;
    if (type == kBinaryObjectString)
        ok = ReadString(at, out);
    else if (type == kBinaryArray || type >= kArraySinglePrimitive)
        ok = ReadArray(type, at, depth, out);
    else
        ok = ReadClass(type, at, depth, out);
    // Restored only on success, so the parent goes on with its own context, while a failure leaves
    // the innermost one in place.
    if (ok) ctx_ = saved;
    return ok;
}

// Files the object under its id for ResolveFixups() and the root lookup. Strings, classes and
// arrays share one set of ids, so a repeat across kinds fails too.
bool Reader::Register(Object& o, int32_t id, size_t at) {
    o.id = id;
    o.offset = at;
    if (!objects_.emplace(id, &o).second)
        return FailAt(at, "object id " + std::to_string(id) + " is used twice");
    return true;
}

// Either reuses the shape of an earlier class record (ClassWithId) or reads a new one: name,
// member names, optional types, optional library id. The member values follow in the same order as
// the names.
bool Reader::ReadClass(uint8_t type, size_t at, int depth, Object*& out) {
    ctx_ = {};
    ctx_.recordType = type;
    int32_t id;
    if (!in_.ReadI32(id)) return Truncated("a class record");
    ctx_.id = id;
    ctx_.hasId = true;
    std::shared_ptr<const ClassType> classType;
    if (type == kClassWithId) {
        int32_t metadataId;
        if (!in_.ReadI32(metadataId)) return Truncated("a ClassWithId record");
        auto it = metadata_.find(metadataId);
        if (it == metadata_.end())
            return FailAt(at, "ClassWithId refers to metadata id " + std::to_string(metadataId) +
                                  ", which no earlier class record defines");
        classType = it->second;
    } else {
        auto made = std::make_shared<ClassType>();
        if (!ReadText(made->name, "class name")) return false;
        ctx_.className = &made->name;
        int32_t count;
        if (!ReadCount(count, "member count", 1)) return false;
        // Sized once, since ctx_ and later fixups keep pointers to these strings, which a growing
        // vector would leave dangling.
        made->memberNames.resize(static_cast<size_t>(count));
        for (auto& name : made->memberNames) {
            if (!ReadText(name, "member name")) return false;
        }
        const bool typed =
            type == kClassWithMembersAndTypes || type == kSystemClassWithMembersAndTypes;
        if (typed) {
            // The kind bytes of the members come first as a block, and the extra details follow in
            // the same order, so two loops are needed.
            std::vector<BinaryType> kinds(static_cast<size_t>(count));
            for (auto& k : kinds)
                if (!ReadBinaryType(k)) return false;
            made->memberTypes.resize(kinds.size());
            for (size_t i = 0; i < kinds.size(); ++i) {
                ctx_.memberName = &made->memberNames[i];
                if (!ReadTypeInfo(kinds[i], made->memberTypes[i])) return false;
            }
            // Cleared so that a bad library id is not blamed on the last member.
            ctx_.memberName = nullptr;
        }
        if (type == kClassWithMembers || type == kClassWithMembersAndTypes) {
            int32_t libraryId;
            if (!in_.ReadI32(libraryId)) return Truncated("a class record's library id");
            auto lib = libraries_.find(libraryId);
            if (lib == libraries_.end())
                return Fail("library id " + std::to_string(libraryId) +
                            " names no BinaryLibrary record before it");
            made->library = lib->second;
        }
        classType = std::move(made);
    }
    // ClassWithId carries no name, so the context takes it from the shared type, which also
    // outlives this call for the fixups.
    ctx_.className = &classType->name;
    Object& o = graph_.NewClass(classType);
    if (!Register(o, id, at)) return false;
    // Must happen before the members are read: a list node may hold the next node inline as a
    // ClassWithId that names this very record. A ClassWithId is entered too, so its own id can
    // serve as metadata later.
    metadata_.emplace(id, classType);
    out = &o;

    const bool typed = !classType->memberTypes.empty();
    for (size_t i = 0; i < o.values.size(); ++i) {
        ctx_.memberName = &classType->memberNames[i];
        // Static because a fixup may keep its address after this call returns.
        static const TypeInfo kAny = TypeInfo::Object();
        const TypeInfo& declared = typed ? classType->memberTypes[i] : kAny;
        // A declared primitive is stored as bare bytes with no record type in front, so it must
        // not go through ReadValue, which would take its first byte for a record type.
        if (declared.kind == BinaryType::Primitive) {
            if (!ReadPrimitive(declared.primitive, o.values[i].primitive)) return false;
            o.values[i].kind = Value::Kind::Primitive;
        } else if (!ReadValue(declared, o.values[i], nullptr, depth + 1)) {
            return false;
        }
    }
    ctx_.memberName = nullptr;
    return true;
}

bool Reader::ReadString(size_t at, Object*& out) {
    ctx_ = {};
    ctx_.recordType = kBinaryObjectString;
    int32_t id;
    if (!in_.ReadI32(id)) return Truncated("a BinaryObjectString record");
    ctx_.id = id;
    ctx_.hasId = true;
    std::string text;
    if (!ReadText(text, "string")) return false;
    Object& o = graph_.NewString(std::move(text));
    if (!Register(o, id, at)) return false;
    out = &o;
    return true;
}

// BinaryArray spells out shape, rank, lengths, lower bounds and element type; the other array
// records hold one length, and their type byte implies the element kind. Both end up in the same
// size checks and element loop.
bool Reader::ReadArray(uint8_t type, size_t at, int depth, Object*& out) {
    ctx_ = {};
    ctx_.recordType = type;
    int32_t id;
    if (!in_.ReadI32(id)) return Truncated("an array record");
    ctx_.id = id;
    ctx_.hasId = true;
    ArrayShape shape = ArrayShape::Single;
    std::vector<int32_t> lengths, lowerBounds;
    TypeInfo element;
    if (type == kBinaryArray) {
        uint8_t rawShape;
        int32_t rank;
        if (!in_.ReadU8(rawShape) || !in_.ReadI32(rank)) return Truncated("a BinaryArray record");
        if (rawShape > 5) return Fail("unknown array shape " + std::to_string(rawShape));
        shape = static_cast<ArrayShape>(rawShape);
        const bool multi =
            shape == ArrayShape::Rectangular || shape == ArrayShape::RectangularOffset;
        if (rank < 1 || rank > 32 || (!multi && rank != 1))
            return Fail("an array of rank " + std::to_string(rank));
        lengths.resize(static_cast<size_t>(rank));
        for (auto& n : lengths)
            if (!ReadCount(n, "array length", kElementsPerByte)) return false;
        // One lower bound per dimension follows, and only for the offset shapes.
        if (shape >= ArrayShape::SingleOffset) {
            lowerBounds.resize(static_cast<size_t>(rank));
            for (auto& b : lowerBounds)
                if (!in_.ReadI32(b)) return Truncated("an array's lower bounds");
        }
        BinaryType kind;
        if (!ReadBinaryType(kind) || !ReadTypeInfo(kind, element)) return false;
    } else {
        int32_t length;
        if (!ReadCount(length, "array length", kElementsPerByte)) return false;
        lengths = {length};
        if (type == kArraySinglePrimitive) {
            PrimitiveType p;
            if (!ReadPrimitiveType(p, true)) return false;
            element = TypeInfo::Primitive(p);
        } else {
            element = type == kArraySingleString ? TypeInfo::String() : TypeInfo::Object();
        }
    }

    // Check the size against what is left before making room for it.
    uint64_t count = 1;
    // Stops once the product passes the budget, so it does not go on growing through up to 32
    // dimensions. Lengths {2, 3} give 6.
    for (int32_t n : lengths) {
        count *= static_cast<uint64_t>(n);
        if (count > elementBudget_) break;
    }
    if (element.kind == BinaryType::Primitive) {
        const int size = PrimitiveSize(element.primitive);
        // Dividing the bytes left avoids overflow in a multiplication. For a size of 4 with 39
        // bytes left, 39 / 4 is 9, so 10 elements are refused. A type without a fixed size counts
        // as one byte.
        if (count > in_.Remaining() / static_cast<uint64_t>(size > 0 ? size : 1))
            return FailAt(at, "an array of " + std::to_string(count) + " " +
                                  PrimitiveName(element.primitive) + " values, more than the " +
                                  std::to_string(in_.Remaining()) + " bytes left can hold");
    }
    if (count > elementBudget_)
        return FailAt(at, "an array of " + std::to_string(count) +
                              " elements, more than a stream of this size can hold");
    // Taken off for the rest of the stream, so several arrays cannot each claim the full budget.
    elementBudget_ -= static_cast<size_t>(count);

    Object& o =
        graph_.NewArray(shape, std::move(element), std::move(lengths), std::move(lowerBounds));
    if (!Register(o, id, at)) return false;
    out = &o;
    return ReadElements(o, depth);
}

// Primitive elements are bare values in sequence; the others are records, where one may cover
// several slots. With 10 elements, a run of 3 read at index 4 covers 4 to 6 and the loop goes on
// at 7. The skipped slots need no write, as NewArray left them null.
bool Reader::ReadElements(Object& array, int depth) {
    const bool primitive = array.elementType.kind == BinaryType::Primitive;
    size_t i = 0;
    while (i < array.values.size()) {
        ctx_.element = static_cast<int64_t>(i);
        if (primitive) {
            if (!ReadPrimitive(array.elementType.primitive, array.values[i].primitive))
                return false;
            array.values[i].kind = Value::Kind::Primitive;
            ++i;
            continue;
        }
        int32_t run = 0;
        const size_t at = in_.Position();
        if (!ReadValue(array.elementType, array.values[i], &run, depth + 1)) return false;
        if (run > 0) {
            if (static_cast<size_t>(run) > array.values.size() - i)
                return FailAt(at, "a run of " + std::to_string(run) + " nulls where " +
                                      std::to_string(array.values.size() - i) +
                                      " elements are left");
            i += static_cast<size_t>(run);
        } else {
            ++i;
        }
    }
    ctx_.element = -1;
    return true;
}

bool Reader::ReadBinaryType(BinaryType& out) {
    uint8_t b;
    if (!in_.ReadU8(b)) return Truncated("member types");
    // Tested before the cast, so the code that switches on the kind sees no value above 7.
    if (b > 7) return Fail("unknown member type " + std::to_string(b));
    out = static_cast<BinaryType>(b);
    return true;
}

// What follows depends on the kind: a primitive type byte, a class name, a class name with a
// library id, or nothing. The library must already have been read.
bool Reader::ReadTypeInfo(BinaryType kind, TypeInfo& out) {
    out = {};
    out.kind = kind;
    switch (kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return ReadPrimitiveType(out.primitive, true);
        case BinaryType::SystemClass:
            return ReadText(out.className, "class name");
        case BinaryType::Class: {
            if (!ReadText(out.className, "class name")) return false;
            int32_t libraryId;
            if (!in_.ReadI32(libraryId)) return Truncated("a member type's library id");
            auto lib = libraries_.find(libraryId);
            if (lib == libraries_.end())
                return Fail("library id " + std::to_string(libraryId) +
                            " names no BinaryLibrary record before it");
            out.library = lib->second;
            return true;
        }
        default:
            return true;
    }
}

bool Reader::ReadPrimitiveType(PrimitiveType& out, bool inlineOnly) {
    uint8_t b;
    if (!in_.ReadU8(b)) return Truncated("a primitive type");
    out = static_cast<PrimitiveType>(b);
    if (inlineOnly && !IsInlinePrimitive(out))
        return Fail("primitive type " + std::to_string(b) + " cannot be stored inline");
    return true;
}

// Fills type, bits and decimal but not the kind of the enclosing Value, which callers set. Decimal
// is stored as text, Char as one UTF-8 sequence, and the other types as little-endian bytes of
// fixed size.
bool Reader::ReadPrimitive(PrimitiveType type, Primitive& out) {
    out.type = type;
    out.decimal.clear();
    if (type == PrimitiveType::Decimal) {
        out.bits = 0;
        return ReadText(out.decimal, "Decimal value");
    }
    if (type == PrimitiveType::Char) {
        // One UTF-8 encoded character.
        uint8_t lead;
        if (!in_.ReadU8(lead)) return Truncated("a Char value");
        const int extra = lead < 0x80             ? 0
                          : (lead & 0xe0) == 0xc0 ? 1
                          : (lead & 0xf0) == 0xe0 ? 2
                          : (lead & 0xf8) == 0xf0 ? 3
                                                  : -1;
        std::string bytes(1, static_cast<char>(lead)), rest;
        if (extra < 0) return Fail("a Char value that is not UTF-8");
        if (!in_.ReadBytes(static_cast<size_t>(extra), rest)) return Truncated("a Char value");
        bytes += rest;
        // Checks trail bytes, overlong forms and surrogates, so the code below can take the bits
        // without looking again.
        if (!engine::IsValidUtf8(bytes)) return Fail("a Char value that is not UTF-8");
        // The mask keeps the lead byte's payload: 0x1f, 0x0f or 0x07 for one, two or three further
        // bytes. For 0xC3 0xA9 it leaves 3, and (3 << 6) | 0x29 is 0xE9.
        uint32_t cp = extra == 0 ? lead : lead & (0x3f >> extra);
        for (char c : rest) cp = (cp << 6) | (static_cast<uint8_t>(c) & 0x3f);
        out.bits = cp;
        return true;
    }
    const int size = PrimitiveSize(type);
    if (size == 0)
        return Fail(std::string("primitive type ") + PrimitiveName(type) +
                    " cannot be stored inline");
    if (!in_.ReadLE(size, out.bits))
        return Truncated((std::string("a ") + PrimitiveName(type) + " value").c_str());
    return true;
}

// Reads a length prefix and that many bytes, which must be valid UTF-8; an empty text is accepted
// here. Apart from a cut-off length, errors point at the start of the prefix.
bool Reader::ReadText(std::string& out, const char* what) {
    const size_t at = in_.Position();
    uint32_t length;
    switch (in_.Read7BitLength(length)) {
        case ByteReader::LengthError::Truncated:
            return Truncated((std::string("the length of a ") + what).c_str());
        case ByteReader::LengthError::Malformed:
            return FailAt(at, std::string("a malformed length of a ") + what);
        case ByteReader::LengthError::None:
            break;
    }
    if (length > in_.Remaining())
        return FailAt(at, std::string("a ") + what + " of " + std::to_string(length) +
                              " bytes, but only " + std::to_string(in_.Remaining()) + " are left");
    // Cannot fail, because the length was compared with the bytes left just above.
    in_.ReadBytes(length, out);
    if (!engine::IsValidUtf8(out))
        return FailAt(at, std::string("a ") + what + " that is not valid UTF-8");
    return true;
}

// perByte is how many counted things one remaining byte may stand for: 1 for member names, which
// need a length byte each, and more for array elements, which null runs can pack. With 10 bytes
// left and perByte 1, a count of 10 passes and 11 fails.
bool Reader::ReadCount(int32_t& out, const char* what, size_t perByte) {
    const size_t at = in_.Position();
    if (!in_.ReadI32(out)) return Truncated((std::string("a ") + what).c_str());
    if (out < 0)
        return FailAt(at, std::string("a negative ") + what + " (" + std::to_string(out) + ")");
    // Each counted thing takes at least one more byte; more than the bytes left is a lie.
    if (static_cast<size_t>(out) > in_.Remaining() * perByte)
        return FailAt(at, std::string("a ") + what + " of " + std::to_string(out) +
                              ", more than the " + std::to_string(in_.Remaining()) +
                              " bytes left can hold");
    return true;
}

// Links the noted references, putting each one's saved context back first so that an error names
// the member that held it. The type check repeats the one ReadValue makes for inline objects, as
// the target was not known when the reference was read.
bool Reader::ResolveFixups() {
    for (auto& f : fixups_) {
        ctx_ = f.ctx;
        auto it = objects_.find(f.id);
        if (it == objects_.end())
            return FailAt(f.offset, "a reference to object id " + std::to_string(f.id) +
                                        ", which the stream never defines");
        if (auto wrong = TypeMismatch(*it->second, *f.declared); !wrong.empty())
            return FailAt(f.offset,
                          "a reference to object id " + std::to_string(f.id) + ": " + wrong);
        f.slot->kind = Value::Kind::Object;
        f.slot->object = it->second;
    }
    return true;
}

}  // namespace engine::nrbf
