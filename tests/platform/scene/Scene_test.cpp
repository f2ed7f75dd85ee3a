/*
 * Tests scene loading: a requested scene replaces the old one at the end of the frame, marked
 * nodes survive, and unknown or failing scenes leave the world usable. Scene builders are
 * registered by name and write through journals into the log that sceneLog points at, while
 * Recorder captures the order of the system callbacks around a load.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/SceneTestUtil.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

class Manager : public Component {
public:
    int updates = 0;

protected:
    void Update(float) override { ++updates; }
};

// Records each scene event it sees.
class Recorder : public System {
public:
    std::vector<std::string> events;
    int fixed = 0;
    void BeginFrame(World&) override { events.push_back("begin"); }
    void FixedStep(World&, float) override { ++fixed; }
    void AfterFixedStep(World&, float) override { events.push_back("contacts"); }
    void EndFrame(World&) override { events.push_back("end"); }
    void SceneUnloading(World&, const std::string& old) override { events.push_back("unload " + old); }
    void SceneLoaded(World&, const std::string& name) override { events.push_back("load " + name); }
};

// The builders capture nothing and read this pointer when they run, so each test must aim it at
// its own log before loading a scene.
std::vector<std::string>* sceneLog = nullptr;

void RegisterScenes() {
    SceneRegistry::Register("Menu", [](World& w) {
        Node* root = w.CreateNode("MenuRoot");
        auto* j = root->AddChild("Title")->AddComponent<Journal>(*sceneLog);
        // Wired after creation, yet seen in Awake: builders behave like scene files.
        j->onAwake = [] { sceneLog->push_back("wired before Awake"); };
    });
    SceneRegistry::Register("Match", [](World& w) {
        w.CreateNode("MatchRoot")->AddChild("Lane")->AddComponent<Journal>(*sceneLog);
    });
    SceneRegistry::Register("Broken", [](World& w) {
        w.CreateNode("Half");
        throw std::runtime_error("builder broke");
    });
}

}  // namespace

TEST(Scene, LoadsAtEndOfFrameAndKeepsSurvivors) {
    std::vector<std::string> log;
    sceneLog = &log;
    RegisterScenes();
    World world;
    auto& recorder = world.AddSystem<Recorder>();
    ASSERT_TRUE(world.LoadSceneNow("Menu"));
    EXPECT_EQ(world.SceneName(), "Menu");
    EXPECT_EQ(log, (std::vector<std::string>{"Title:Awake", "wired before Awake", "Title:OnEnable"}));

    Node* manager = world.CreateNode("Manager");
    manager->AddChild("Child");
    auto* m = manager->AddComponent<Manager>();
    // Called on the child, this saves the whole tree under Manager, so both nodes are found after
    // the load.
    manager->FindChild("Child")->DontDestroyOnLoad();  // keeps its top-level node
    Ref<Node> title = world.Find("Title");

    auto* title_journal = title->GetComponent<Journal>();
    bool sawOldSceneAfterRequest = false;
    title_journal->onUpdate = [&] {
        if (world.SceneName() == "Menu" && !world.PendingScene()) {
            world.LoadScene("Match");
            // The request has only been queued: the old name and nodes stay in place for the rest
            // of the frame.
            sawOldSceneAfterRequest = world.Find("Title") != nullptr && world.SceneName() == "Menu";
        }
    };
    log.clear();
    recorder.events.clear();
    world.Step(kFrame);
    EXPECT_TRUE(sawOldSceneAfterRequest);
    EXPECT_EQ(world.SceneName(), "Match");
    EXPECT_FALSE(title);
    EXPECT_NE(world.Find("Lane"), nullptr);
    EXPECT_EQ(world.Find("Manager"), manager);
    EXPECT_NE(world.Find("Manager/Child"), nullptr);
    // The swap falls after the fixed step and before EndFrame, with the old scene unloaded before
    // the new one is announced.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"begin", "contacts", "unload Menu", "load Match", "end"}));
    // Start comes with the first step, not with Awake. Lane is built at the end of that frame, so
    // it has no Start yet.
    EXPECT_EQ(log, (std::vector<std::string>{"Title:Start", "Title:OnDisable", "Title:OnDestroy",
                                             "Lane:Awake", "Lane:OnEnable"}));
    world.Step(kFrame);
    // One update for each step: the load between them costs the survivor nothing.
    EXPECT_EQ(m->updates, 2);
    EXPECT_EQ(recorder.fixed, 2);
}

TEST(Scene, UnknownAndBrokenScenes) {
    Log::StartCapture();
    std::vector<std::string> log;
    sceneLog = &log;
    RegisterScenes();
    World world;
    EXPECT_FALSE(world.LoadSceneNow("Nowhere"));
    world.LoadScene("Nowhere");
    // An unknown name is refused at the request, so no load is left waiting for the frame's end.
    EXPECT_FALSE(world.PendingScene());
    EXPECT_TRUE(Log::CapturedContains("no scene named 'Nowhere'"));

    // The result tells that the scene was found and loaded, not that its builder finished; the
    // builder's exception goes to the log.
    EXPECT_TRUE(world.LoadSceneNow("Broken"));
    EXPECT_TRUE(Log::CapturedContains("Building scene 'Broken' failed: builder broke"));
    EXPECT_NE(world.Find("Half"), nullptr);  // what was built stays; the game goes on
    world.Step(kFrame);
}
