/*
 * Serializes an object graph by draining a queue that starts with the root. Writing an object's
 * values emits primitives and strings in place, but other objects become references and join the
 * queue when first met, so nesting in the graph causes no recursion. Objects and libraries draw
 * ids from one counter, and the maps of ids, libraries and class metadata decide whether something
 * is written out or referred to by id. A library record has to precede any record that uses its
 * id, so libraries are ensured before the class or array record begins. The first error stops the
 * run.
 */
#include "engine/nrbf/Writer.h"

#include "engine/core/Utf8.h"

namespace engine::nrbf {
// Each call uses a fresh Writer, so ids restart at 1. On failure the partly written bytes are
// dropped with it and `out` keeps its previous content.
bool Writer::Encode(const Graph& graph, std::vector<uint8_t>& out, std::string& error) {
    Writer w;
    if (!w.Run(graph)) {
        error = w.error_;
        return false;
    }
    out = std::move(w.out_.Buffer());
    return true;
}

// The counter advances only when the object is new, so asking again returns the same id. Identity
// is the object's address, so two equal strings held in separate objects get separate ids.
int32_t Writer::IdOf(const Object& o) {
    auto [it, added] = ids_.emplace(&o, nextId_);
    if (added) ++nextId_;
    return it->second;
}

bool Writer::Run(const Graph& graph) {
    const Object* root = graph.Root();
    if (!root) {
        error_ = "the graph has no root";
        return false;
    }
    // The header names the root's id before any object is written, so the root takes id 1 here.
    // The values -1, 1 and 0 are the header id and the major and minor version.
    out_.U8(0);
    out_.I32(IdOf(*root));
    out_.I32(-1);
    out_.I32(1);
    out_.I32(0);
    queue_.push_back(root);
    // WriteObject may append to the queue while it drains. The loop still ends on cyclic graphs,
    // because an object that already has an id is not queued again.
    while (!queue_.empty()) {
        const Object* o = queue_.front();
        queue_.pop_front();
        if (!WriteObject(*o)) return false;
    }
    out_.U8(11);
    return true;
}

bool Writer::WriteObject(const Object& o) {
    switch (o.kind) {
        // Only a root string gets here; WriteReference writes other strings inline and never
        // queues them.
        case Object::Kind::String:
            out_.U8(6);
            out_.I32(IdOf(o));
            out_.LengthPrefixed(o.text);
            return true;
        case Object::Kind::Class:
            return WriteClass(o);
        case Object::Kind::Array:
            return WriteArray(o);
    }
    return false;
}

// Does nothing for an empty name or a library already written. Its id comes from the object
// counter: if the root has id 1 and its class needs a library, the library gets 2 and the next new
// object 3.
void Writer::EnsureLibrary(const std::string& name) {
    if (name.empty() || libraries_.count(name)) return;
    const int32_t id = nextId_++;
    libraries_.emplace(name, id);
    out_.U8(12);
    out_.I32(id);
    out_.LengthPrefixed(name);
}

bool Writer::WriteClass(const Object& o) {
    const ClassType& t = *o.type;
    const bool typed = t.HasMemberTypes();
    if (o.values.size() != t.memberNames.size()) {
        error_ = "an object of class '" + t.name + "' holds the wrong number of values";
        return false;
    }
    // The id was assigned when the object was queued, so this looks it up and matches the
    // references already written.
    const int32_t id = IdOf(o);
    // The same class type again (the usual case): its metadata and libraries are out already.
    if (auto seen = metadataByType_.find(&t); seen != metadataByType_.end()) {
        out_.U8(1);
        out_.I32(id);
        out_.I32(seen->second);
    } else if (!WriteMetadata(o, id)) {
        return false;
    }
    // Values carry no member names and follow metadata order, hence the size check above. Without
    // declared types each member counts as Object, which makes primitives carry their own type
    // code.
    for (size_t i = 0; i < o.values.size(); ++i) {
        static const TypeInfo kAny = TypeInfo::Object();
        const TypeInfo& declared = typed ? t.memberTypes[i] : kAny;
        if (!WriteValue(o.values[i], declared, o, i)) return false;
    }
    return true;
}

bool Writer::WriteMetadata(const Object& o, int32_t id) {
    const ClassType& t = *o.type;
    const bool typed = t.HasMemberTypes();
    // WriteClass indexes memberTypes by member position, so the counts must agree. Later objects
    // of this type skip the check because metadataByType_ already holds it.
    if (typed && t.memberTypes.size() != t.memberNames.size()) {
        error_ = "class '" + t.name + "' has " + std::to_string(t.memberNames.size()) +
                 " members but " + std::to_string(t.memberTypes.size()) + " member types";
        return false;
    }
    for (const auto& mt : t.memberTypes)
        if (mt.kind == BinaryType::Class && mt.library.empty()) {
            error_ = "class '" + t.name + "' declares a class member type without a library";
            return false;
        }
    EnsureLibrary(t.library);
    for (const auto& mt : t.memberTypes)
        if (mt.kind == BinaryType::Class) EnsureLibrary(mt.library);

    // Another type object of the same class (a graph read from a file may hold several).
    const std::string key = t.name + '\n' + t.library;
    // Reusing metadata is correct only if names and types match in order, as values are
    // positional. Recording this type object as well lets its next instance take the short path in
    // WriteClass.
    if (auto it = metadata_.find(key); it != metadata_.end()) {
        const ClassType& first = *it->second.type;
        if (first.memberNames != t.memberNames || first.memberTypes != t.memberTypes) {
            error_ = "two different shapes of class '" + t.name + "'";
            return false;
        }
        metadataByType_.emplace(&t, it->second.id);
        out_.U8(1);
        out_.I32(id);
        out_.I32(it->second.id);
        return true;
    }
    metadata_.emplace(key, Metadata{id, o.type});
    metadataByType_.emplace(&t, id);
    // Codes 4 and 2 are system classes with and without member types; 5 and 3 are the same pair
    // for library classes, which end with the library id below.
    out_.U8(t.IsSystem() ? (typed ? 4 : 2) : (typed ? 5 : 3));
    out_.I32(id);
    out_.LengthPrefixed(t.name);
    out_.I32(static_cast<int32_t>(t.memberNames.size()));
    for (const auto& n : t.memberNames) out_.LengthPrefixed(n);
    if (typed) {
        // The format lists the kinds of all members first and then their extra details, so these
        // two loops cannot be merged.
        for (const auto& mt : t.memberTypes) out_.U8(static_cast<uint8_t>(mt.kind));
        for (const auto& mt : t.memberTypes) WriteTypeInfo(mt);
    }
    if (!t.IsSystem()) out_.I32(libraries_.at(t.library));
    return true;
}

bool Writer::WriteArray(const Object& o) {
    const TypeInfo& e = o.elementType;
    size_t count = 1;
    // Lengths {2, 3} require exactly 6 values. The product starts at 1, so an empty list of
    // lengths needs its own test.
    for (int32_t n : o.lengths) count *= static_cast<size_t>(n < 0 ? 0 : n);
    if (o.lengths.empty() || count != o.values.size()) {
        error_ = "an array whose lengths do not match its elements";
        return false;
    }
    const bool single = o.shape == ArrayShape::Single && o.lengths.size() == 1;
    if (e.kind == BinaryType::Class) {
        if (e.library.empty()) {
            error_ = "an array of class '" + e.className + "' without a library";
            return false;
        }
        EnsureLibrary(e.library);
    }
    const int32_t id = IdOf(o);
    // One-dimensional arrays of primitives, objects or strings have compact records. Everything
    // else, such as an array of a class, takes the general record with shape, rank and element
    // type.
    if (single && (e.kind == BinaryType::Primitive || e.kind == BinaryType::Object ||
                   e.kind == BinaryType::String)) {
        out_.U8(e.kind == BinaryType::Primitive ? 15 : e.kind == BinaryType::Object ? 16 : 17);
        out_.I32(id);
        out_.I32(o.lengths[0]);
        if (e.kind == BinaryType::Primitive) out_.U8(static_cast<uint8_t>(e.primitive));
    } else {
        out_.U8(7);
        out_.I32(id);
        out_.U8(static_cast<uint8_t>(o.shape));
        out_.I32(static_cast<int32_t>(o.lengths.size()));
        for (int32_t n : o.lengths) out_.I32(n);
        // Relies on the enum placing the three offset shapes last. A missing lower bound is
        // written as 0.
        if (o.shape >= ArrayShape::SingleOffset)
            for (size_t i = 0; i < o.lengths.size(); ++i)
                out_.I32(i < o.lowerBounds.size() ? o.lowerBounds[i] : 0);
        out_.U8(static_cast<uint8_t>(e.kind));
        WriteTypeInfo(e);
    }
    // Only single-dimension arrays fold their runs of nulls (as BinaryFormatter does).
    const bool foldNulls = o.shape == ArrayShape::Single || o.shape == ArrayShape::SingleOffset;
    int32_t nulls = 0;
    for (size_t i = 0; i < o.values.size(); ++i) {
        const Value& v = o.values[i];
        if (v.IsNull() && e.kind != BinaryType::Primitive && foldNulls) {
            ++nulls;
            continue;
        }
        // The pending run goes out before the value so that positions hold: null, null, A, null
        // becomes a run of 2, A, then a single null. The call after the loop flushes trailing
        // nulls.
        WriteNullRun(nulls);
        nulls = 0;
        if (!WriteValue(v, e, o, i)) return false;
    }
    WriteNullRun(nulls);
    return true;
}

// Picks the smallest record: one byte for a single null, two for runs of 2 to 255, five from 256
// up. Zero writes nothing, so callers need not test first.
void Writer::WriteNullRun(int32_t count) {
    if (count == 1) {
        out_.U8(10);
    } else if (count > 1 && count < 256) {
        out_.U8(13);
        out_.U8(static_cast<uint8_t>(count));
    } else if (count >= 256) {
        out_.U8(14);
        out_.I32(count);
    }
}

// Where a value stands, for messages; built only when something is wrong.
std::string Writer::Where(const Object& owner, size_t index) {
    if (owner.kind == Object::Kind::Class)
        return "member '" + owner.type->memberNames[index] + "' of class '" + owner.type->name +
               "'";
    return "element " + std::to_string(index) + " of an array";
}

bool Writer::WriteValue(const Value& v, const TypeInfo& declared, const Object& owner,
                        size_t index) {
    // A declared primitive is written as bare bytes with no record code, so a reader relies on the
    // declaration alone. The type must match exactly, and null cannot be expressed.
    if (declared.kind == BinaryType::Primitive) {
        if (v.kind != Value::Kind::Primitive || v.primitive.type != declared.primitive) {
            error_ = Where(owner, index) + " must be an inline " + declared.Describe();
            return false;
        }
        WritePrimitive(v.primitive);
        return true;
    }
    switch (v.kind) {
        case Value::Kind::Null:
            out_.U8(10);
            return true;
        case Value::Kind::Primitive:
            // Under an Object declaration a primitive brings its own type code, which must be one
            // that can stand inline.
            if (declared.kind != BinaryType::Object || !IsInlinePrimitive(v.primitive.type)) {
                error_ = Where(owner, index) + " holds a primitive where " + declared.Describe() +
                         " is declared";
                return false;
            }
            out_.U8(8);
            out_.U8(static_cast<uint8_t>(v.primitive.type));
            WritePrimitive(v.primitive);
            return true;
        case Value::Kind::Object: {
            if (auto wrong = TypeMismatch(*v.object, declared); !wrong.empty()) {
                error_ = Where(owner, index) + " holds " + wrong;
                return false;
            }
            WriteReference(*v.object);
            return true;
        }
    }
    return false;
}

void Writer::WriteReference(const Object& o) {
    // Looks up without IdOf, which would assign an id and hide whether this is the first meeting.
    // A string's later occurrences refer back to the id given with its inline text.
    auto it = ids_.find(&o);
    if (it != ids_.end()) {
        out_.U8(9);
        out_.I32(it->second);
        return;
    }
    if (o.kind == Object::Kind::String) {  // strings go inline where first met
        out_.U8(6);
        out_.I32(IdOf(o));
        out_.LengthPrefixed(o.text);
        return;
    }
    out_.U8(9);
    out_.I32(IdOf(o));
    queue_.push_back(&o);
}

void Writer::WritePrimitive(const Primitive& p) {
    // Decimal and Char have no fixed size, so they are handled before PrimitiveSize is used.
    // Decimal goes out as length-prefixed text, Char as the UTF-8 bytes of its code point without
    // a length.
    if (p.type == PrimitiveType::Decimal) {
        out_.LengthPrefixed(p.decimal);
    } else if (p.type == PrimitiveType::Char) {
        std::string s;
        engine::AppendUtf8(s, static_cast<uint32_t>(p.bits));
        out_.Bytes(s);
    } else {
        out_.LE(p.bits, PrimitiveSize(p.type));
    }
}

void Writer::WriteTypeInfo(const TypeInfo& t) {
    switch (t.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            out_.U8(static_cast<uint8_t>(t.primitive));
            break;
        case BinaryType::SystemClass:
            out_.LengthPrefixed(t.className);
            break;
        case BinaryType::Class:
            out_.LengthPrefixed(t.className);
            // The library must already be registered, because at() throws for an unknown name;
            // WriteMetadata and WriteArray ensure it beforehand.
            out_.I32(libraries_.at(t.library));
            break;
        default:
            break;
    }
}

}  // namespace engine::nrbf
