/*
 * Reads the two level documents in two stages: Load lets pugixml build the tree and checks the
 * root, then nested EachChild calls walk the expected elements and ParseInt converts the numbers.
 * Every stage returns false at the first fault after writing its message to the error of the
 * shared Document, and the public methods turn that into a failed Expected. Place follows the walk
 * down so that a message can name the row, column and value.
 */
#include "game/state/LevelXmlReader.h"

#include <pugixml.hpp>

#include <cstring>
#include <limits>
#include <string>

namespace {

// Line number of a byte offset, for messages.
size_t LineOf(std::string_view text, size_t offset) {
    size_t line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// root is only a handle into the tree that doc owns, so neither it nor a node reached from it may
// be used after the Document is gone.
struct Document {
    pugi::xml_document doc;
    pugi::xml_node root;
    std::string error;
};

bool Load(std::string_view xml, const char* rootName, Document& d) {
    // The default options leave out comments, the declaration and whitespace-only text, so the
    // walk does not meet them as content.
    auto result =
        d.doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        const size_t at = static_cast<size_t>(result.offset);
        d.error = "not well-formed XML at line " + std::to_string(LineOf(xml, at)) + " (offset " +
                  std::to_string(at) + "): " + result.description();
        return false;
    }
    // pugixml can accept several top-level elements, so they are counted here. root ends up as the
    // last one found, which matters only when it is also the single one.
    size_t roots = 0;
    for (auto n : d.doc.children()) {
        if (n.type() == pugi::node_element) {
            ++roots;
            d.root = n;
        } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            d.error = "text outside the root element";
            return false;
        }
    }
    if (roots != 1) {
        d.error = roots == 0 ? "the document has no root element"
                             : "the document has more than one root element";
        return false;
    }
    if (std::strcmp(d.root.name(), rootName) != 0) {
        d.error =
            "the root element is <" + std::string(d.root.name()) + ">, expected <" + rootName + ">";
        return false;
    }
    return true;
}

// Where an element stands, for messages; the text is built only when something is wrong.
struct Place {
    // Borrowed, not copied: the characters must outlive each Place made from them.
    const char* container = nullptr;  // set for the top lists: "<SingleLevelList>"
    const char* prefix = "";          // "row", "ball count of level"
    size_t row = 0, column = 0, value = 0;
    int depth = 0;  // how many of row, column, value are set

    std::string Text() const {
        if (depth == 0) return container;
        std::string s = std::string(prefix) + " " + std::to_string(row);
        if (depth > 1) s += ", column " + std::to_string(column);
        if (depth > 2) s += ", value " + std::to_string(value);
        return s;
    }
    // Returns a copy one level deeper and turns the index from 0 into a position from 1. Down(1),
    // Down(0) and Down(2) from the top list of a level give "row 2, column 1, value 3".
    Place Down(size_t index) const {
        Place p = *this;
        (depth == 0 ? p.row : depth == 1 ? p.column : p.value) = index + 1;
        ++p.depth;
        return p;
    }
};

// The element children of `parent`, all of which must be named `name`; text is refused.
template <class F>
bool EachChild(pugi::xml_node parent, const char* name, const Place& where, std::string& error,
               F f) {
    size_t index = 0;
    for (auto n : parent.children()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            error =
                where.Text() + ": unexpected text \"" + std::string(n.value()).substr(0, 40) + "\"";
            return false;
        }
        if (n.type() != pugi::node_element) continue;
        if (std::strcmp(n.name(), name) != 0) {
            error =
                where.Text() + ": unexpected element <" + n.name() + ">, expected <" + name + ">";
            return false;
        }
        // index moves on only for elements handed to f, so it is the position among them. When f
        // returns false it must have set the message itself, as none is added here.
        if (!f(n, index++)) return false;
    }
    return true;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// An <int> element: a decimal integer with an optional sign, surrounding whitespace allowed.
bool ParseInt(pugi::xml_node n, const Place& where, std::string& error, int32_t& out) {
    for (auto c : n.children())
        if (c.type() == pugi::node_element) {
            error = where.Text() + ": unexpected element <" + c.name() + "> inside <int>";
            return false;
        }
    // An element without text gives an empty string here, so digits below starts false and the
    // element is refused, not read as 0.
    const char* begin = n.child_value();
    const char* end = begin + std::strlen(begin);
    while (begin < end && IsSpace(*begin)) ++begin;
    while (end > begin && IsSpace(end[-1])) --end;
    const char* p = begin;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    int64_t v = 0;
    bool digits = p < end, fits = true;
    // Once v is out of range it stops growing, which keeps it far from overflowing 64 bits, but
    // the digit test goes on: "99999999999x" is reported as not an integer, not as too large.
    for (; p < end && digits; ++p) {
        digits = *p >= '0' && *p <= '9';
        if (digits && fits) {
            v = v * 10 + (*p - '0');
            // The bound is one above the largest int32_t so that -2147483648 can be read as
            // 2147483648 and then negated. Without the minus sign, the range test below refuses
            // that same magnitude.
            fits = v <= int64_t{std::numeric_limits<int32_t>::max()} + 1;
        }
    }
    const std::string text(begin, static_cast<size_t>(end - begin));
    if (!digits) {
        error = where.Text() + ": \"" + text.substr(0, 40) + "\" is not an integer";
        return false;
    }
    if (negative) v = -v;
    if (!fits || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max()) {
        error = where.Text() + ": " + text.substr(0, 40) + " does not fit a 32-bit integer";
        return false;
    }
    out = static_cast<int32_t>(v);
    return true;
}

// The single child element `name` of `parent`, or an empty node when there is none.
bool OnlyChild(pugi::xml_node parent, const char* name, std::string& error, pugi::xml_node& out) {
    out = {};
    const std::string container = std::string("<") + parent.name() + ">";
    return EachChild(parent, name, Place{container.c_str()}, error,
                     [&](pugi::xml_node n, size_t i) {
                         // EachChild passes the position, so a second element of the right name
                         // arrives with i = 1 and ends the walk.
                         if (i > 0) {
                             error = container + " holds more than one <" + name + ">";
                             return false;
                         }
                         out = n;
                         return true;
                     });
}

}  // namespace

Expected<SaveData_Level> LevelXmlReader::ParseLevel(std::string_view xml) {
    Document d;
    if (!Load(xml, "SaveData_Level", d)) return Expected<SaveData_Level>::Failure(d.error);
    SaveData_Level level;
    pugi::xml_node list;
    if (!OnlyChild(d.root, "SingleLevelList", d.error, list))
        return Expected<SaveData_Level>::Failure(d.error);
    // A missing list is not an error: the level then simply has no rows.
    if (!list) return Expected<SaveData_Level>::Of(std::move(level));
    const Place top{"<SingleLevelList>", "row"};
    bool ok =
        EachChild(list, "ArrayOfArrayOfInt", top, d.error, [&](pugi::xml_node rowNode, size_t r) {
            const Place rowAt = top.Down(r);
            // The row is added before its columns are read, so an empty element still makes an
            // empty row. The reference stays good because the outer list grows only after this
            // callback has returned.
            JaggedRow& row = level.SingleLevelList.emplace_back();
            return EachChild(
                rowNode, "ArrayOfInt", rowAt, d.error, [&](pugi::xml_node colNode, size_t c) {
                    const Place colAt = rowAt.Down(c);
                    auto& column = row.emplace_back();
                    return EachChild(
                        colNode, "int", colAt, d.error, [&](pugi::xml_node intNode, size_t v) {
                            return ParseInt(intNode, colAt.Down(v), d.error, column.emplace_back());
                        });
                });
        });
    if (!ok) return Expected<SaveData_Level>::Failure(d.error);
    return Expected<SaveData_Level>::Of(std::move(level));
}

Expected<SaveData_BallCount> LevelXmlReader::ParseBallCount(std::string_view xml) {
    Document d;
    if (!Load(xml, "SaveData_BallCount", d)) return Expected<SaveData_BallCount>::Failure(d.error);
    // The list is made before anything is read, so a successful result holds one even when the
    // document has no LevelBallCount element.
    SaveData_BallCount counts{std::make_shared<BallCounts>()};
    pugi::xml_node list;
    if (!OnlyChild(d.root, "LevelBallCount", d.error, list))
        return Expected<SaveData_BallCount>::Failure(d.error);
    if (!list) return Expected<SaveData_BallCount>::Of(std::move(counts));
    const Place top{"<LevelBallCount>", "ball count of level"};
    bool ok = EachChild(list, "int", top, d.error, [&](pugi::xml_node n, size_t i) {
        const Place at = top.Down(i);
        // Entries are added in document order, since the position alone tells which level a count
        // belongs to. A failed parse leaves a 0 here, but the whole result is then dropped.
        int32_t& v = counts.LevelBallCount->emplace_back();
        // A count below 1 spoils only its own level, which refuses to open (LevelStarter);
        // the others still play.
        return ParseInt(n, at, d.error, v);
    });
    if (!ok) return Expected<SaveData_BallCount>::Failure(d.error);
    return Expected<SaveData_BallCount>::Of(std::move(counts));
}
