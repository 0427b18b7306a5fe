#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/ByteWriter.h"
#include "engine/nrbf/Graph.h"

namespace engine::nrbf {

// Writes a graph as one MS-NRBF stream the way .NET's BinaryFormatter lays it out: the root
// first, then every referenced object in the order it was first met (breadth first), ids
// handed out in that order, strings inline where first met, a class's metadata written once
// and repeated as ClassWithId, each library just before the first record that names it, runs
// of nulls in single-dimension arrays folded into one record.
class Writer {
  public:
    // Fails only for a graph the format cannot hold (no root, or a value that does not fit
    // its declared type); `error` then says which.
    static bool Encode(const Graph& graph, std::vector<uint8_t>& out, std::string& error);

  private:
    Writer() = default;
    bool Run(const Graph& graph);
    bool WriteObject(const Object& o);
    bool WriteClass(const Object& o);
    bool WriteMetadata(const Object& o, int32_t id);
    bool WriteArray(const Object& o);
    // Value `index` of `owner` (a member of a class or an element of an array).
    bool WriteValue(const Value& v, const TypeInfo& declared, const Object& owner, size_t index);
    static std::string Where(const Object& owner, size_t index);
    void WriteReference(const Object& o);
    void WritePrimitive(const Primitive& p);
    void WriteTypeInfo(const TypeInfo& t);
    void WriteNullRun(int32_t count);
    void EnsureLibrary(const std::string& name);
    int32_t IdOf(const Object& o);

    ByteWriter out_;
    int32_t nextId_ = 1;
    std::unordered_map<const Object*, int32_t> ids_;
    std::unordered_map<std::string, int32_t> libraries_;
    struct Metadata {
        int32_t id;  // the object whose record carried the class's metadata
        std::shared_ptr<const ClassType> type;
    };
    std::unordered_map<std::string, Metadata> metadata_;  // by class name and library
    std::unordered_map<const ClassType*, int32_t> metadataByType_;
    std::deque<const Object*> queue_;
    std::string error_;
};

}  // namespace engine::nrbf
