// One software-rendered 720 x 1280 frame of a busy screen: 200 sprites and 50 labels, as the
// screenshot mode and a machine without a GPU draw it. Goal: at most 8 ms a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/Camera.h"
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
        s->SetSize({96, 72});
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

void BM_SoftwareFrame_200Sprites50Labels(benchmark::State& state) {
    Frame(state, false);
}
void BM_SoftwareFrame_HalfMirrored(benchmark::State& state) {
    Frame(state, true);
}

}  // namespace

BENCHMARK(BM_SoftwareFrame_200Sprites50Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoftwareFrame_HalfMirrored)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
