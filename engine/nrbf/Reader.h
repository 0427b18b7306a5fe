#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/nrbf/ByteReader.h"
#include "engine/nrbf/DecodeError.h"
#include "engine/nrbf/Graph.h"

namespace engine::nrbf {

struct DecodeResult {
    Graph graph;                       // valid when no error
    std::optional<DecodeError> error;  // set when the stream could not be read
    bool ok() const { return !error; }
};

// Reads one MS-NRBF stream (header, records, MessageEnd) into a graph. Every record kind that
// graphs of classes, strings, primitives, arrays and generic lists use is understood; each
// member is checked against the type its class record declares; references are resolved at
// the end, forward ones included. Nothing from the file is trusted: lengths and counts are
// checked against the bytes left, arrays against an element budget proportional to the file
// size, and nesting is bounded, so a hostile stream costs at most a small multiple of its size.
class Reader {
  public:
    static DecodeResult Decode(std::span<const uint8_t> bytes);

    static constexpr int kMaxDepth = 64;
    // Array elements the whole stream may declare, per byte of stream (runs of nulls let a
    // few bytes stand for many elements).
    static constexpr size_t kElementsPerByte = 16;

  private:
    explicit Reader(std::span<const uint8_t> bytes);

    // What an error message names: the record being read and the member or element in it.
    // Kept as plain pointers and numbers so that reading costs no string building; the names
    // live in class types the graph owns.
    struct Context {
        uint8_t recordType = 0xff;  // none
        const std::string* className = nullptr;
        int32_t id = 0;
        bool hasId = false;
        const std::string* memberName = nullptr;
        int64_t element = -1;
        std::string Record() const;
        std::string Member() const;
    };
    struct Fixup {
        Value* slot;
        int32_t id;
        const TypeInfo* declared;  // owned by the graph's class types and arrays
        size_t offset;
        Context ctx;
    };

    bool Run();
    // Reads the record where a value declared as `declared` is expected. A run of nulls
    // (only where allowed) is reported in nullRun instead of out.
    bool ReadValue(const TypeInfo& declared, Value& out, int32_t* nullRun, int depth);
    bool ReadObjectRecord(uint8_t recordType, size_t at, int depth, Object*& out);
    bool ReadLibrary(size_t at);
    bool ReadClass(uint8_t recordType, size_t at, int depth, Object*& out);
    bool ReadString(size_t at, Object*& out);
    bool ReadArray(uint8_t recordType, size_t at, int depth, Object*& out);
    bool ReadElements(Object& array, int depth);
    bool ReadTypeInfo(BinaryType kind, TypeInfo& out);
    bool ReadBinaryType(BinaryType& out);
    bool ReadPrimitiveType(PrimitiveType& out, bool inlineOnly);
    bool ReadPrimitive(PrimitiveType type, Primitive& out);
    bool ReadText(std::string& out, const char* what);
    // A non-negative count of things that each need at least 1/perByte of the bytes left.
    bool ReadCount(int32_t& out, const char* what, size_t perByte);
    bool Register(Object& o, int32_t id, size_t at);
    bool ResolveFixups();

    bool Fail(std::string what) { return FailAt(in_.Position(), std::move(what)); }
    bool FailAt(size_t offset, std::string what);
    bool Truncated(const char* what);

    ByteReader in_;
    Graph graph_;
    std::unordered_map<int32_t, Object*> objects_;
    std::unordered_map<int32_t, std::string> libraries_;
    std::unordered_map<int32_t, std::shared_ptr<const ClassType>> metadata_;
    std::vector<Fixup> fixups_;
    Context ctx_;
    size_t elementBudget_;
    std::optional<DecodeError> error_;
};

}  // namespace engine::nrbf
