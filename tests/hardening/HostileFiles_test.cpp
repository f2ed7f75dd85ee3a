// Files built to break the readers: nesting that would exhaust the stack, pictures whose header
// asks for more memory than any picture of the game needs.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

#include "platform/log/Log.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/SvgSanitizer.h"

namespace {

std::string NestedGroups(int depth) {
    std::string svg = R"(<svg width="20" height="20">)";
    for (int i = 0; i < depth; ++i) {
        svg += "<g>";
    }
    svg += R"(<rect width="20" height="20" fill="#ff0000"/>)";
    for (int i = 0; i < depth; ++i) {
        svg += "</g>";
    }
    return svg + "</svg>";
}

}  // namespace

// 100,000 nested groups overflowed the stack of the sanitiser's recursive walk.
TEST(HostileFiles, DeeplyNestedSpritesAreLeftOutWithAWarning) {
    struct Case {
        int depth;
        bool drawn;
    };
    // The <svg> and the <rect> inside the innermost group count as levels too.
    const Case cases[] = {{0, true},
                          {Platform::SvgSanitizer::kMaxDepth - 2, true},
                          {Platform::SvgSanitizer::kMaxDepth - 1, false},
                          {100000, false}};
    Platform::Log::StartCapture();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        const std::string name = "nested_" + std::to_string(c.depth);
        const auto* asset = Platform::SpriteLibrary::Instance().Register(name, NestedGroups(c.depth));
        EXPECT_EQ(asset != nullptr, c.drawn);
        EXPECT_EQ(Platform::Log::CapturedContains("\"" + name + "\" nests its elements"), !c.drawn);
    }
}

TEST(HostileFiles, NestingDepthIsMeasuredOverSiblingsToo) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<a><b/><c><d><e/></d></c><f/></a>"));
    EXPECT_EQ(Platform::SvgSanitizer::Depth(doc), 4);
    EXPECT_EQ(Platform::SvgSanitizer::Depth(doc.child("a").child("b")), 0);
}
