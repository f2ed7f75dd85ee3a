/*
 * Renders small trees of coloured squares offscreen and reads single pixels back, to pin down
 * painting order, what is skipped, and how transform, tint and opacity reach the picture. Unmoved
 * squares overlap in the middle, so the colour Centre returns tells which node was painted last
 * there. The last test goes through Screenshot and a PNG on disk instead.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTestSupport.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/World.h"
#include "support/TempDir.h"

using namespace Platform;

namespace {

// A square of one colour, 200 units wide, centred on its node.
class Square : public Component, public Drawable {
public:
    explicit Square(Color c) : color(c) {}
    void Draw(RenderContext& ctx) override { ctx.FillRect(ctx.World(), {200, 200}, color); }
    Color color;
};

const Color kRed(1, 0, 0);
const Color kGreen(0, 1, 0);
const Color kBlue(0, 0, 1);

struct RenderTree : ::testing::Test {
    World world;
    std::unique_ptr<Renderer> renderer = Renderer::CreateOffscreen(720, 1280);
    Camera camera;
    SceneRenderer scene;

    Node* Add(Node* parent, const char* name, Color c, int depth = 0) {
        Node* n = parent != nullptr ? parent->AddChild(name) : world.CreateNode(name);
        n->AddComponent<Square>(c);
        n->SetDepth(depth);
        return n;
    }
    // Renders anew at each call, so a change made to the tree between two calls shows in the
    // second. The pixel is the middle of the 720 x 1280 target, where a node at the origin lands.
    std::uint32_t Centre() {
        scene.RenderFrame(*renderer, world, camera, Color::Black());
        return PixelAt(*renderer, 360, 640);
    }
};

}  // namespace

TEST_F(RenderTree, LaterSiblingsAndChildrenDrawOnTop) {
    Node* a = Add(nullptr, "A", kRed);
    Add(a, "Child", kGreen);
    EXPECT_EQ(Centre(), 0x00FF00u);
    Add(nullptr, "B", kBlue);
    EXPECT_EQ(Centre(), 0x0000FFu);
}

// Depths add up down the tree and the sums are compared across parents. After the first change A
// and Child both stand at 5 against B's 0, and the child, drawn after its parent, is on top.
TEST_F(RenderTree, DepthLiftsAWholeSubtree) {
    Node* a = Add(nullptr, "A", kRed);
    Node* child = Add(a, "Child", kGreen);
    Add(nullptr, "B", kBlue);
    a->SetDepth(5);  // A and its child rise above B
    EXPECT_EQ(Centre(), 0x00FF00u);
    child->SetDepth(-10);  // 5 - 10 = -5: the child sinks below B, A stays above
    EXPECT_EQ(Centre(), 0xFF0000u);
}

TEST_F(RenderTree, InactiveNodesAndDisabledComponentsAreSkipped) {
    Add(nullptr, "A", kRed);
    Node* b = Add(nullptr, "B", kBlue);
    Node* c = Add(b, "C", kGreen);
    // Takes C out along with B, although C itself is still active.
    b->SetActive(false);
    EXPECT_EQ(Centre(), 0xFF0000u);
    b->SetActive(true);
    c->GetComponent<Square>()->SetEnabled(false);
    EXPECT_EQ(Centre(), 0x0000FFu);
}

TEST_F(RenderTree, NodeTransformTintAndOpacityApply) {
    Node* parent = world.CreateNode("Parent");
    parent->SetLocalPosition({100, 0, 0});
    parent->SetLocalScale({0.5f, 0.5f, 1});
    Node* n = Add(parent, "Square", Color::White());
    n->SetLocalPosition({200, 0, 0});  // world x = 100 + 0.5 * 200 = 200, size 100
    parent->SetTint(Color(1, 0, 0));
    n->SetOpacity(0.5f);
    scene.RenderFrame(*renderer, world, camera, Color::Black());
    // One unit is one pixel here: the centre is at 360 + 200 = 560 and the square spans 510 to
    // 610, so the probes 60 pixels to either side miss it by 10. White under the red tint at half
    // opacity over black leaves about 0x80 of red.
    EXPECT_TRUE(Near(PixelAt(*renderer, 560, 640), 0x800000u)) << std::hex << PixelAt(*renderer, 560, 640);
    EXPECT_EQ(PixelAt(*renderer, 560 + 60, 640), 0u);
    EXPECT_EQ(PixelAt(*renderer, 560 - 60, 640), 0u);
}

TEST_F(RenderTree, ScreenshotWritesThePictureAPlayerSees) {
    TestSupport::TempDir dir;
    Node* n = Add(nullptr, "Red", kRed);
    n->SetLocalPosition({-200, 400, 0});
    Camera::Main().SetVirtualHeight(1280);
    const auto file = dir.Path() / "shot.png";
    ASSERT_TRUE(Screenshot::RenderWorld(world, file));
    SurfacePtr png(IMG_Load(file.c_str()));
    ASSERT_NE(png, nullptr);
    SurfacePtr argb(SDL_ConvertSurfaceFormat(png.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    ASSERT_EQ(argb->w, 720);
    ASSERT_EQ(argb->h, 1280);
    auto at = [&](int x, int y) {
        // Rows are pitch bytes apart, which may be more than w * 4, so the row is found in bytes;
        // the mask drops alpha.
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                      y * argb->pitch)[x] &
               0xFFFFFFu;
    };
    // 360 - 200 = 160 across and 640 - 400 = 240 down: y points up in the world but down in the
    // picture.
    EXPECT_EQ(at(160, 240), 0xFF0000u);  // (-200, 400) in a 1280-unit view
    EXPECT_EQ(at(560, 240), 0x10162Bu);  // the background
    EXPECT_FALSE(Screenshot::RenderTree(*n, dir.Path() / "missing" / "shot.png"));
}
