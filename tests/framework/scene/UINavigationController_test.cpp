/*
 * Drives a stack of UI panels through pushes and pops and checks what each step leaves visible,
 * alive and on top. The fixture builds one node with a UIRoot and a navigator, gives it three
 * templates and a root panel name, and returns it once the root has been set up. Panels are found
 * by template name, so "Item" can be on the stack twice while "Shop" carries a controller that
 * records its payload. Error cases compare the exact message and then confirm that the stack is as
 * it was.
 */
#include "framework/scene/UINavigationController.h"

#include <gtest/gtest.h>

#include "framework/containers/FrameworkErrors.h"
#include "framework/scene/UIPanelController.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/UIRoot.h"
#include "support/Harness.h"

using Orlo::Core::UINavigationController;
using Orlo::Core::UIPanelController;
using Platform::Node;
using Platform::Prefab;

namespace {

class PayloadPanel : public UIPanelController {
public:
    std::string received;
    bool awoken = false;
    // The pointer form of any_cast gives null for an empty payload or another type, so received
    // stays empty instead of an exception being thrown.
    void OnPanelPushed(const std::any& payload) override {
        if (const auto* text = std::any_cast<std::string>(&payload))
            received = *text;
    }

protected:
    void OnAwake() override { awoken = true; }
};

class NavigatorTest : public ::testing::Test {
protected:
    UINavigationController* Make(const std::string& rootName) {
        // The scope holds Awake back until Make returns. The navigator looks up its root panel in
        // Awake, so the templates and rootPanelName set below must be in place by then.
        Platform::World::AwakeScope scope(h.World());
        Node* node = h.World().CreateNode("UI");
        root = node->AddComponent<Platform::UIRoot>();
        auto* nav = node->AddComponent<UINavigationController>();
        nav->panelTemplates = {Prefab("Main", [](Node&) {}),
                               Prefab("Shop", [](Node& n) { n.AddComponent<PayloadPanel>(); }),
                               Prefab("Item", [](Node&) {})};
        nav->rootPanelName = rootName;
        return nav;
    }
    // Returning "no error" lets one comparison check both that the call raised and what the
    // message was.
    std::string ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "no error";
    }

    TestSupport::Harness h;
    Platform::UIRoot* root = nullptr;
};

}  // namespace

TEST_F(NavigatorTest, PushHidesTheOneBelowAndPopShowsItAgain) {
    auto* nav = Make("Main");
    ASSERT_NE(nav->rootPanel(), nullptr);
    EXPECT_EQ(nav->rootPanel()->Name(), "Main");
    EXPECT_EQ(nav->rootPanel()->Parent(), root->GetNode());
    EXPECT_EQ(nav->topPanel(), nav->rootPanel());

    Node* shop = nav->PushPanel("Shop", std::string("sale"));
    EXPECT_EQ(nav->topPanel(), shop);
    EXPECT_FALSE(nav->rootPanel()->ActiveSelf());
    auto* controller = shop->GetComponent<PayloadPanel>();
    EXPECT_EQ(controller->navigationController, nav);
    EXPECT_EQ(controller->received, "sale");
    EXPECT_TRUE(controller->awoken);
    EXPECT_EQ(controller->panel, shop);

    controller->PopPanel();
    EXPECT_EQ(nav->topPanel(), nav->rootPanel());
    EXPECT_TRUE(nav->rootPanel()->ActiveSelf());
    // The popped node is still alive at this point and goes away during the next frame. The Ref
    // then reads null, which a raw pointer could not show.
    Platform::Ref<Node> gone(shop);
    h.Frames(1);
    EXPECT_EQ(gone.Get(), nullptr);
}

TEST_F(NavigatorTest, PopToAPanelOrToTheRoot) {
    auto* nav = Make("Main");
    EXPECT_TRUE(nav->PopToRootPanel().empty());  // only the root: nothing popped

    Node* shop = nav->PushPanel("Shop");
    Node* item1 = nav->PushPanel("Item");
    Node* item2 = nav->PushPanel("Item");
    // The popped panels come back top first, and the named panel itself stays on the stack.
    EXPECT_EQ(nav->PopToPanel("Shop"), (std::vector<Node*>{item2, item1}));
    EXPECT_EQ(nav->topPanel(), shop);
    EXPECT_TRUE(shop->ActiveSelf());

    nav->PushPanel("Item");
    EXPECT_EQ(nav->PopToPanel("Item").size(), 0u);  // already on top
    EXPECT_EQ(nav->PopToRootPanel().size(), 2u);
    EXPECT_EQ(nav->PanelCount(), 1u);
    EXPECT_TRUE(nav->rootPanel()->ActiveSelf());
}

TEST_F(NavigatorTest, UnknownPanelsAndAMissingRootAreErrors) {
    auto* nav = Make("Main");
    // An empty name gets no special treatment: it fails the lookup like any other and appears as
    // '' in the message.
    for (const std::string name : {"Settings", ""}) {
        EXPECT_EQ(ErrorOf([&] { nav->PushPanel(name); }), "Unable to find panel: '" + name + "'");
    }
    EXPECT_THROW(nav->PushPanel("Nope"), Orlo::ArgumentError);
    EXPECT_EQ(nav->PanelCount(), 1u);  // nothing changed
    EXPECT_EQ(ErrorOf([&] { nav->PopToPanel("Nope"); }), "Unable to find panel: 'Nope'");

    // The root itself can be popped; then nothing is left and popping again is an error.
    nav->PopPanel();
    h.Frames(1);
    EXPECT_EQ(nav->topPanel(), nullptr);
    EXPECT_EQ(ErrorOf([&] { nav->PopPanel(); }), "No root panel found.");
}

TEST_F(NavigatorTest, ANavigatorWhoseRootHasNoTemplateStartsWithout) {
    // Capture has to start before Make, because the error is logged while Make is still running.
    Platform::Log::StartCapture();
    auto* nav = Make("Missing");  // its Awake reports the error; the engine logs it
    EXPECT_EQ(nav->rootPanel(), nullptr);
    EXPECT_TRUE(Platform::Log::CapturedContains("Unable to find panel: 'Missing'"));
    EXPECT_EQ(ErrorOf([&] { nav->PopPanel(); }), "No root panel found.");
    // "Main" does have a template, but the stack is empty, which raises a different error type
    // from an unknown name.
    EXPECT_THROW(nav->PopToPanel("Main"), Orlo::InvalidOperationError);
}
