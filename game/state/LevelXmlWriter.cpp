/*
 * Builds each document from the inside out: nested Element calls append the lists to one string,
 * inner, and Document then puts the declaration and the root around it. Each body appends to that
 * same string, so a closing tag follows its content.
 */
#include "game/state/LevelXmlWriter.h"

namespace {

const char* const kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
const char* const kNamespaces =
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

void Ints(std::string& out, const std::vector<int32_t>& values, const std::string& indent) {
    for (int32_t v : values) out += indent + "<int>" + std::to_string(v) + "</int>\n";
}

// <name /> when empty, else the element around what `body` writes one level deeper.
template <class F>
void Element(std::string& out, const char* name, bool empty, const std::string& indent, F body) {
    // An empty element never calls body, so its opening and closing tags cannot end up on separate
    // lines.
    if (empty) {
        out += indent + "<" + name + " />\n";
        return;
    }
    out += indent + "<" + name + ">\n";
    body(indent + "  ");
    out += indent + "</" + name + ">\n";
}

// inner brings its own indentation and final line end, so the closing root tag follows it
// directly.
std::string Document(const char* root, std::string inner) {
    if (inner.empty()) return std::string(kDeclaration) + "<" + root + kNamespaces + " />";
    return std::string(kDeclaration) + "<" + root + kNamespaces + ">\n" + inner + "</" + root + ">";
}

}  // namespace

std::string LevelXmlWriter::Write(const SaveData_Level& level) {
    std::string inner;
    const auto& rows = level.SingleLevelList;
    Element(inner, "SingleLevelList", rows.empty(), "  ", [&](const std::string& i1) {
        for (const auto& row : rows)
            Element(inner, "ArrayOfArrayOfInt", row.empty(), i1, [&](const std::string& i2) {
                for (const auto& column : row)
                    Element(inner, "ArrayOfInt", column.empty(), i2,
                            [&](const std::string& i3) { Ints(inner, column, i3); });
            });
    });
    return Document("SaveData_Level", std::move(inner));
}

std::string LevelXmlWriter::Write(const SaveData_BallCount& counts) {
    std::string inner;
    // A null list and an empty one differ: null leaves out the element, giving an empty root,
    // while an empty list writes <LevelBallCount />.
    if (counts.LevelBallCount) {
        const auto& list = *counts.LevelBallCount;
        Element(inner, "LevelBallCount", list.empty(), "  ",
                [&](const std::string& i1) { Ints(inner, list, i1); });
    }
    return Document("SaveData_BallCount", std::move(inner));
}
