/*
 * Looks up members by name, builds strings, class instances and arrays inside a graph, and tells
 * whether an object fits a declared type. The builders append to a deque, so the references they
 * return survive later additions. They also size the values up front, which lets a caller fill the
 * slots in place.
 */
#include "engine/nrbf/Graph.h"

namespace engine::nrbf {

int ClassType::IndexOf(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return static_cast<int>(i);
    return -1;
}

// The pointer leads into values, which NewClass sizes to the member names, so an index from
// IndexOf is in range. When names repeat, the first match wins.
const Value* Object::Member(std::string_view name) const {
    if (kind != Kind::Class) return nullptr;
    int i = type->IndexOf(name);
    return i < 0 ? nullptr : &values[static_cast<size_t>(i)];
}

Value* Object::Member(std::string_view name) {
    return const_cast<Value*>(static_cast<const Object*>(this)->Member(name));
}

std::string Object::Describe() const {
    switch (kind) {
        case Kind::String:
            return "string";
        case Kind::Class:
            return "class '" + type->name + "'";
        case Kind::Array:
            return elementType.Describe() + " array";
    }
    return "object";
}

Object& Graph::NewString(std::string text) {
    Object& o = objects_.emplace_back();
    o.kind = Object::Kind::String;
    o.text = std::move(text);
    return o;
}

// Members declared primitive start as a typed zero; the others, and the members of a class without
// type information, stay null.
Object& Graph::NewClass(std::shared_ptr<const ClassType> type) {
    Object& o = objects_.emplace_back();
    o.kind = Object::Kind::Class;
    o.values.resize(type->memberNames.size());
    for (size_t i = 0; i < type->memberTypes.size() && i < o.values.size(); ++i)
        if (type->memberTypes[i].kind == BinaryType::Primitive)
            o.values[i] = Value::Of(Primitive::Of(type->memberTypes[i].primitive, 0));
    // Moved last, because the loop above still reads it.
    o.type = std::move(type);
    return o;
}

Object& Graph::NewArray(TypeInfo elementType, int32_t length) {
    return NewArray(ArrayShape::Single, std::move(elementType), {length});
}

Object& Graph::NewArray(ArrayShape shape, TypeInfo elementType, std::vector<int32_t> lengths,
                        std::vector<int32_t> lowerBounds) {
    Object& o = objects_.emplace_back();
    o.kind = Object::Kind::Array;
    o.shape = shape;
    size_t count = 1;
    // A negative length counts as 0; lengths {2, 3} make 6 elements in one flat vector.
    for (int32_t n : lengths) count *= static_cast<size_t>(n < 0 ? 0 : n);
    o.values.resize(count);
    if (elementType.kind == BinaryType::Primitive)
        for (auto& v : o.values) v = Value::Of(Primitive::Of(elementType.primitive, 0));
    o.lengths = std::move(lengths);
    o.lowerBounds = std::move(lowerBounds);
    o.elementType = std::move(elementType);
    return o;
}

}  // namespace engine::nrbf

namespace engine::nrbf {

// An empty result means the object fits. Class names are not compared, so a slot declared as one
// class also takes an instance of another.
std::string TypeMismatch(const Object& o, const TypeInfo& declared) {
    bool fits = false;
    switch (declared.kind) {
        case BinaryType::Primitive:
            // A primitive slot holds its value inline, so no object fits.
            fits = false;
            break;
        case BinaryType::String:
            fits = o.kind == Object::Kind::String;
            break;
        case BinaryType::Object:
            fits = true;
            break;
        case BinaryType::SystemClass:
        case BinaryType::Class:
            // Arrays of classes are declared by their class name ("DailyLogin[]").
            fits = o.kind == Object::Kind::Class || o.kind == Object::Kind::Array;
            break;
        case BinaryType::ObjectArray:
            // String arrays pass too, since their elements are not primitives.
            fits = o.kind == Object::Kind::Array && o.elementType.kind != BinaryType::Primitive;
            break;
        case BinaryType::StringArray:
            fits = o.kind == Object::Kind::Array && o.elementType.kind == BinaryType::String;
            break;
        case BinaryType::PrimitiveArray:
            fits = o.kind == Object::Kind::Array && o.elementType.kind == BinaryType::Primitive &&
                   o.elementType.primitive == declared.primitive && o.lengths.size() == 1;
            break;
    }
    if (fits) return {};
    return "a " + o.Describe() + " where " + declared.Describe() + " is declared";
}

}  // namespace engine::nrbf
