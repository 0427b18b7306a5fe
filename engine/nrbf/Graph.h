#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/Primitive.h"
#include "engine/nrbf/TypeInfo.h"

namespace engine::nrbf {

struct Object;

// A member value or an array element: nothing, an inline primitive, or an object of the graph.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Object };
    Kind kind = Kind::Null;
    nrbf::Primitive primitive;
    nrbf::Object* object = nullptr;  // owned by the graph

    static Value Null() { return {}; }
    static Value Of(nrbf::Primitive p) { return {Kind::Primitive, std::move(p), nullptr}; }
    static Value Of(nrbf::Object* o) { return o ? Value{Kind::Object, {}, o} : Value{}; }
    bool IsNull() const { return kind == Kind::Null; }
};

// The shape of a class: its name, its library (empty for system classes) and its members.
// Records written without type information leave memberTypes empty.
struct ClassType {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<TypeInfo> memberTypes;

    bool IsSystem() const { return library.empty(); }
    bool HasMemberTypes() const { return !memberTypes.empty() || memberNames.empty(); }
    // Index of a member by name, or -1.
    int IndexOf(std::string_view member) const;
};

// One object of the graph: a string, a class instance or an array.
struct Object {
    enum class Kind : uint8_t { String, Class, Array };
    Kind kind = Kind::String;
    int32_t id = 0;     // the id the file gave it (0 for objects built in memory)
    size_t offset = 0;  // where its record starts in the file it was read from

    std::string text;                       // String
    std::shared_ptr<const ClassType> type;  // Class
    std::vector<Value> values;              // Class: members in type order; Array: elements

    // Array: its shape, lengths per dimension, lower bounds (offset shapes only) and element
    // type. Elements are stored row-major.
    ArrayShape shape = ArrayShape::Single;
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;
    TypeInfo elementType;

    bool IsClass(std::string_view name) const { return kind == Kind::Class && type->name == name; }
    // A member by name, or null when the class has no such member.
    const Value* Member(std::string_view name) const;
    Value* Member(std::string_view name);
    // "string", "class 'SaveData'", "Int32[] array", ...
    std::string Describe() const;
};

// An object graph: owns its objects (addresses stay valid for the graph's life) and names the
// root. Cycles are fine; nothing here walks the graph.
class Graph {
  public:
    Graph() = default;
    Graph(Graph&&) = default;
    Graph& operator=(Graph&&) = default;
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    Object& NewString(std::string text);
    // A class instance whose members all start null.
    Object& NewClass(std::shared_ptr<const ClassType> type);
    // A single-dimension, zero-based array whose elements start null (or zero primitives).
    Object& NewArray(TypeInfo elementType, int32_t length);
    Object& NewArray(ArrayShape shape, TypeInfo elementType, std::vector<int32_t> lengths,
                     std::vector<int32_t> lowerBounds = {});

    Object* Root() const { return root_; }
    void SetRoot(Object* root) { root_ = root; }
    size_t Size() const { return objects_.size(); }

  private:
    std::deque<Object> objects_;
    Object* root_ = nullptr;
};

}  // namespace engine::nrbf

namespace engine::nrbf {

// Whether an object may stand where the file declares `declared`; empty when it may,
// otherwise what is wrong ("a string where Int32[] is declared").
std::string TypeMismatch(const Object& object, const TypeInfo& declared);

}  // namespace engine::nrbf
