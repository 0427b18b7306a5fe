/*
 * Turns command-line arguments into one of two conversions, binary save to JSON text or back. Both
 * load their input through ReadInput, which prints its own message on failure, so callers just
 * return 1; later faults go through Fail. JSON goes to `out` and messages to `err`, so redirected
 * output holds only the record.
 */
#include "game/state/SaveTool.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Folders.h"
#include "game/state/SaveDataCodec.h"
#include "game/state/SaveDataJson.h"
#include "game/state/SaveManager.h"

namespace {

constexpr const char* kName = "neon-volley-save";

int Usage(std::ostream& err) {
    err << "usage: " << kName << " show FILE\n"
        << "       " << kName << " write JSON FILE\n";
    return 2;
}

int Fail(std::ostream& err, const std::string& file, const std::string& why) {
    err << kName << ": " << file << ": " << why << "\n";
    return 1;
}

// Reads an input file of the tool: a regular file of at most the size a save may have.
bool ReadInput(const std::string& file, std::string& bytes, std::ostream& err) {
    const engine::FileRead read =
        engine::ReadRegularFile(file, SaveManager::kMaxSaveFileBytes, bytes);
    if (read) return true;
    Fail(err, file, read.status == engine::FileRead::Status::Missing ? "no such file" : read.error);
    return false;
}

int Show(const std::string& file, std::ostream& out, std::ostream& err) {
    std::string bytes;
    if (!ReadInput(file, bytes, err)) return 1;
    // The decoder gets a pointer and length into `bytes`, which therefore has to stay unchanged
    // during the call.
    auto decoded =
        SaveDataCodec::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                              SaveDataCodec::Legacy::Read);
    if (!decoded) return Fail(err, file, "not a save file: " + decoded.error);
    out << SaveDataJson::Write(decoded->data);
    return 0;
}

int Write(const std::string& json, const std::string& file, std::ostream& err) {
    std::string text;
    if (!ReadInput(json, text, err)) return 1;
    auto data = SaveDataJson::Read(text);
    // Names the JSON input, while a failed write below names the target. Returning here leaves an
    // existing target untouched.
    if (!data) return Fail(err, json, data.error);
    const auto bytes = SaveDataCodec::Encode(*data);
    std::string error;
    if (!engine::AtomicFile::Write(file, bytes, error)) return Fail(err, file, error);
    return 0;
}

}  // namespace

// The program name must not be in `args`: {"show", "a"} runs Show, while {"show"} alone gets the
// usage text and 2.
int SaveTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "show") return Show(args[1], out, err);
    if (args.size() == 3 && args[0] == "write") return Write(args[1], args[2], err);
    return Usage(err);
}
