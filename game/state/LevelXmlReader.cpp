#include "game/state/LevelXmlReader.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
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

struct Document {
    pugi::xml_document doc;
    pugi::xml_node root;
    std::string error;
};

bool Load(std::string_view xml, const char* rootName, Document& d) {
    auto result =
        d.doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        const size_t at = static_cast<size_t>(result.offset);
        d.error = "not well-formed XML at line " + std::to_string(LineOf(xml, at)) + " (offset " +
                  std::to_string(at) + "): " + result.description();
        return false;
    }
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

// The element children of `parent`, all of which must be named `name`; text is refused.
template <class F>
bool EachChild(pugi::xml_node parent, const char* name, const std::string& where,
               std::string& error, F f) {
    size_t index = 0;
    for (auto n : parent.children()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            error = where + ": unexpected text \"" + std::string(n.value()).substr(0, 40) + "\"";
            return false;
        }
        if (n.type() != pugi::node_element) continue;
        if (std::strcmp(n.name(), name) != 0) {
            error = where + ": unexpected element <" + n.name() + ">, expected <" + name + ">";
            return false;
        }
        if (!f(n, index++)) return false;
    }
    return true;
}

// An <int> element: a decimal integer with an optional sign, surrounding whitespace allowed.
bool ParseInt(pugi::xml_node n, const std::string& where, std::string& error, int32_t& out) {
    for (auto c : n.children())
        if (c.type() == pugi::node_element) {
            error = where + ": unexpected element <" + c.name() + "> inside <int>";
            return false;
        }
    std::string text = n.child_value();
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    const std::string t = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    bool digits = i < t.size();
    for (size_t k = i; k < t.size(); ++k) digits = digits && t[k] >= '0' && t[k] <= '9';
    if (!digits) {
        error = where + ": \"" + t.substr(0, 40) + "\" is not an integer";
        return false;
    }
    errno = 0;
    const long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (errno == ERANGE || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max()) {
        error = where + ": " + t + " does not fit a 32-bit integer";
        return false;
    }
    out = static_cast<int32_t>(v);
    return true;
}

// The single child element `name` of `parent`, or an empty node when there is none.
bool OnlyChild(pugi::xml_node parent, const char* name, std::string& error, pugi::xml_node& out) {
    out = {};
    return EachChild(parent, name, std::string("<") + parent.name() + ">", error,
                     [&](pugi::xml_node n, size_t i) {
                         if (i > 0) {
                             error = std::string("<") + parent.name() + "> holds more than one <" +
                                     name + ">";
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
    if (!list) return Expected<SaveData_Level>::Of(std::move(level));
    bool ok = EachChild(
        list, "ArrayOfArrayOfInt", "<SingleLevelList>", d.error,
        [&](pugi::xml_node rowNode, size_t r) {
            const std::string rowWhere = "row " + std::to_string(r + 1);
            JaggedRow& row = level.SingleLevelList.emplace_back();
            return EachChild(
                rowNode, "ArrayOfInt", rowWhere, d.error, [&](pugi::xml_node colNode, size_t c) {
                    const std::string colWhere = rowWhere + ", column " + std::to_string(c + 1);
                    auto& column = row.emplace_back();
                    return EachChild(
                        colNode, "int", colWhere, d.error, [&](pugi::xml_node intNode, size_t v) {
                            return ParseInt(intNode, colWhere + ", value " + std::to_string(v + 1),
                                            d.error, column.emplace_back());
                        });
                });
        });
    if (!ok) return Expected<SaveData_Level>::Failure(d.error);
    return Expected<SaveData_Level>::Of(std::move(level));
}

Expected<SaveData_BallCount> LevelXmlReader::ParseBallCount(std::string_view xml) {
    Document d;
    if (!Load(xml, "SaveData_BallCount", d)) return Expected<SaveData_BallCount>::Failure(d.error);
    SaveData_BallCount counts{std::make_shared<BallCounts>()};
    pugi::xml_node list;
    if (!OnlyChild(d.root, "LevelBallCount", d.error, list))
        return Expected<SaveData_BallCount>::Failure(d.error);
    if (!list) return Expected<SaveData_BallCount>::Of(std::move(counts));
    bool ok = EachChild(list, "int", "<LevelBallCount>", d.error, [&](pugi::xml_node n, size_t i) {
        const std::string where = "ball count of level " + std::to_string(i + 1);
        int32_t& v = counts.LevelBallCount->emplace_back();
        if (!ParseInt(n, where, d.error, v)) return false;
        if (v < 1) {
            d.error = where + ": " + std::to_string(v) + "; a level needs at least one ball";
            return false;
        }
        return true;
    });
    if (!ok) return Expected<SaveData_BallCount>::Failure(d.error);
    return Expected<SaveData_BallCount>::Of(std::move(counts));
}
