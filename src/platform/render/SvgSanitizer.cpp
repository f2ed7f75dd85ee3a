#include "platform/render/SvgSanitizer.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace Platform {
namespace {

bool IsGradient(const pugi::xml_node& node) {
    return std::strcmp(node.name(), "linearGradient") == 0 || std::strcmp(node.name(), "radialGradient") == 0;
}

bool IsStop(const pugi::xml_node& node) {
    return std::strcmp(node.name(), "stop") == 0;
}

// Plain ASCII names and values, which is all that SVG drawing needs: the rasteriser's own
// reader splits tags on bytes it does not expect and then loses attributes such as the size.
bool IsPlainName(const char* text) {
    if (*text == '\0') {
        return false;
    }
    for (const char* c = text; *c != '\0'; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (!(std::isalnum(u) != 0 || u == '_' || u == ':' || u == '-' || u == '.')) {
            return false;
        }
    }
    return true;
}

bool IsPlainValue(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u < 0x20 || u >= 0x7f || u == '<' || u == '>') {
            return false;
        }
    }
    return true;
}

// The rasteriser reads coordinates as floats and draws gradients by indexing a colour table with
// them: a number past any drawing's range (1e39 is infinity as a float) ends up as an index far
// outside the table. Colours ("#1e9999") and references ("url(#a1e99)") are names, not numbers.
bool HasHugeNumber(const char* text) {
    constexpr double kLargest = 1e9;
    for (const char* c = text; *c != '\0';) {
        if (*c == '#') {
            ++c;
            while (std::isalnum(static_cast<unsigned char>(*c)) != 0 || *c == '_' || *c == '-') {
                ++c;
            }
            continue;
        }
        const bool starts = std::isdigit(static_cast<unsigned char>(*c)) != 0 ||
                            ((*c == '.' || *c == '-' || *c == '+') &&
                             (std::isdigit(static_cast<unsigned char>(c[1])) != 0 || c[1] == '.'));
        if (!starts) {
            ++c;
            continue;
        }
        char* end = nullptr;
        const double v = std::strtod(c, &end);
        if (end == c) {
            ++c;
            continue;
        }
        if (!(std::fabs(v) <= kLargest)) {
            return true;
        }
        c = end;
    }
    return false;
}

// Below the root, everything but elements goes: text, comments and the children of stops mean nothing to the
// rasteriser, a nested <svg> would replace the size it read, and names or values that are not
// plain could make it misread the rest of a tag.
void KeepElementsOnly(pugi::xml_node node) {
    for (pugi::xml_attribute a = node.first_attribute(); a;) {
        pugi::xml_attribute next = a.next_attribute();
        // A repeated attribute: we read the first, the rasteriser the last; keep the first only.
        const bool repeated = node.attribute(a.name()) != a;
        if (repeated || !IsPlainName(a.name()) || !IsPlainValue(a.value()) || HasHugeNumber(a.value())) {
            node.remove_attribute(a);
        }
        a = next;
    }
    for (pugi::xml_node child = node.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (child.type() != pugi::node_element || IsStop(node) || !IsPlainName(child.name()) ||
            std::strcmp(child.name(), "svg") == 0) {
            node.remove_child(child);
        } else {
            KeepElementsOnly(child);
        }
        child = next;
    }
}

void SetSize(pugi::xml_node root, const char* name, float value) {
    while (pugi::xml_attribute a = root.attribute(name)) {
        root.remove_attribute(a);
    }
    root.append_attribute(name).set_value(value);
}

struct GradientStops {
    pugi::xml_node gradient;
    std::vector<pugi::xml_node> stops;
};

// The rasteriser gives each stop to the gradient that started last in document order, however
// the elements nest; count them the same way.
void CollectStops(const pugi::xml_node& node, std::vector<GradientStops>& out) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (IsGradient(child)) {
            out.push_back({child, {}});
        } else if (IsStop(child) && !out.empty()) {
            out.back().stops.push_back(child);
        }
        CollectStops(child, out);
    }
}

bool HasOneStopGradient(const pugi::xml_document& doc) {
    std::vector<GradientStops> gradients;
    CollectStops(doc, gradients);
    for (const auto& g : gradients) {
        if (g.stops.size() == 1) {
            return true;
        }
    }
    return false;
}

}  // namespace

int SvgSanitizer::Depth(const pugi::xml_node& node) {
    int depth = 0;
    int deepest = 0;
    pugi::xml_node at = node.first_child();
    if (at) {
        depth = 1;
    }
    while (at && deepest <= kMaxDepth) {
        deepest = std::max(deepest, depth);
        if (at.first_child()) {
            at = at.first_child();
            ++depth;
            continue;
        }
        // Up to the first ancestor (below `node`) with a next sibling.
        while (at != node && !at.next_sibling()) {
            at = at.parent();
            --depth;
        }
        if (at == node) {
            break;
        }
        at = at.next_sibling();
    }
    return deepest;
}

std::optional<std::string> SvgSanitizer::ForRasteriser(pugi::xml_document& doc, float width, float height,
                                                       const std::optional<std::array<float, 4>>& viewBox) {
    pugi::xml_node root = doc.child("svg");
    // The walks below recurse once per level.
    if (!root || !(width > 0) || !(height > 0) || Depth(doc) > kMaxDepth) {
        return std::nullopt;
    }
    // Only the <svg> element itself stays at the top.
    for (pugi::xml_node child = doc.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (child != root) {
            doc.remove_child(child);
        }
        child = next;
    }
    KeepElementsOnly(root);
    SetSize(root, "width", width);
    SetSize(root, "height", height);
    // The view box as we read it, or none: the rasteriser reads a partial one its own way.
    while (pugi::xml_attribute a = root.attribute("viewBox")) {
        root.remove_attribute(a);
    }
    if (viewBox) {
        std::ostringstream box;
        box.precision(9);
        box << (*viewBox)[0] << ' ' << (*viewBox)[1] << ' ' << (*viewBox)[2] << ' ' << (*viewBox)[3];
        root.append_attribute("viewBox").set_value(box.str().c_str());
    }
    std::vector<GradientStops> gradients;
    CollectStops(doc, gradients);
    for (const auto& g : gradients) {
        if (g.stops.size() == 1) {
            // Right after the stop, so it counts for the same gradient (stops have no children).
            g.stops.front().parent().insert_copy_after(g.stops.front(), g.stops.front());
        }
    }
    if (HasOneStopGradient(doc)) {
        return std::nullopt;
    }
    std::ostringstream text;
    doc.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    return text.str();
}

}  // namespace Platform
