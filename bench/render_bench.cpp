// One software-rendered 720 x 1280 frame of a busy screen: 200 sprites and 50 labels, as the
// screenshot mode and a machine without a GPU draw it. Goal: at most 8 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

using namespace Platform;

namespace {

const char* const kSprites[] = {"UserIcon_1",  "Gold_Crown", "Green_Button", "Icon_Settings", "Bar_Frame",
                                "Blue_Button", "UserIcon_5", "Glow",         "Gray_Crown",    "Icon_Pause"};

void BuildScreen(World& world, bool mirrored) {
    Node* root = world.CreateNode("Screen");
    for (int i = 0; i < 200; ++i) {
        Node* n = root->AddChild("Sprite");
        n->SetLocalPosition(
            {static_cast<float>((i * 53) % 640 - 320), static_cast<float>((i * 97) % 1200 - 600), 0});
        if (mirrored && i % 2 == 1) {
            n->SetLocalScale({-1, 1, 1});  // red's side is drawn mirrored
        }
        auto* s = n->AddComponent<Sprite>(kSprites[i % 10]);
        s->SetSize({96.0f + i % 40, 72.0f + i % 30});
        if (i % 7 == 0) {
            s->SetColor(Color(1, 0.6f, 0.6f, 0.8f));
        }
    }
    for (int i = 0; i < 50; ++i) {
        Node* n = root->AddChild("Label");
        n->SetLocalPosition(
            {static_cast<float>((i * 71) % 500 - 250), static_cast<float>((i * 131) % 1200 - 600), 0});
        n->AddComponent<Label>("Score " + std::to_string(i * 37), 32.0f);
    }
}

void Frame(benchmark::State& state, bool mirrored) {
    World world;
    BuildScreen(world, mirrored);
    auto renderer = Renderer::CreateOffscreen(720, 1280);
    Camera camera;
    SceneRenderer scene;
    scene.RenderFrame(*renderer, world, camera);  // fills the caches, as any first frame does
    for (auto _ : state) {
        scene.RenderFrame(*renderer, world, camera);
    }
    state.counters["drawn"] = scene.LastDrawn();
}

// The match zooms by changing the view's height in small steps: every sprite changes its pixel
// size every frame. Offscreen frames rasterise each new size; a software window draws new sizes
// scaled from rounded ones until they settle.
void Zoom(benchmark::State& state, std::unique_ptr<Renderer> renderer) {
    World world;
    BuildScreen(world, false);
    Camera camera;
    SceneRenderer scene;
    scene.RenderFrame(*renderer, world, camera);
    float height = 1280.0f;
    for (auto _ : state) {
        height = height >= 1600.0f ? 1280.0f : height + 3.0f;
        camera.SetVirtualHeight(height);
        scene.RenderFrame(*renderer, world, camera);
    }
}

void BM_ZoomingFrame_Offscreen(benchmark::State& state) {
    Zoom(state, Renderer::CreateOffscreen(720, 1280));
}

void BM_ZoomingFrame_SoftwareWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Renderer::WindowOptions options;
    options.width = 720;
    options.height = 1280;
    options.vsync = false;
    options.forceSoftware = true;
    auto window = Renderer::OpenWindow(options);
    if (window == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    Zoom(state, std::move(window));
}

// Particles: 300 small dots whose colour and size change every frame (colour over life).
void BM_SoftwareFrame_300Particles(benchmark::State& state) {
    auto renderer = Renderer::CreateOffscreen(720, 1280);
    Camera camera;
    int frame = 0;
    for (auto _ : state) {
        renderer->BeginFrame(SceneRenderer::kClearColor);
        RenderContext ctx(*renderer, camera);
        for (int i = 0; i < 300; ++i) {
            const float life = static_cast<float>((i * 7 + frame) % 60) / 60.0f;
            const Vec2 at{static_cast<float>((i * 53) % 700 - 350),
                          static_cast<float>((i * 97) % 1200 - 600)};
            ctx.FillCircle(Affine2D::Translate(at), 6.0f + 10.0f * life, Color(1, 1 - life, 0.2f, 1 - life));
        }
        renderer->EndFrame();
        ++frame;
    }
}

void BM_SoftwareFrame_200Sprites50Labels(benchmark::State& state) {
    Frame(state, false);
}
void BM_SoftwareFrame_HalfMirrored(benchmark::State& state) {
    Frame(state, true);
}

}  // namespace

BENCHMARK(BM_SoftwareFrame_200Sprites50Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrame_HalfMirrored)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrame_300Particles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomingFrame_Offscreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomingFrame_SoftwareWindow)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
