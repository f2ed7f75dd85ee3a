/*
 * Drives the TestAdjust component through one pass: build the nodes, step the world, tap the
 * button, tick the SDK services, destroy the screen. The manager is reached through its static
 * Instance, outside the world, so the last check shows that the screen's listener does not outlive
 * it.
 */
#include "analytics/attribution/TestAdjust.h"

#include <gtest/gtest.h>

#include "analytics/AnalyticsTestKit.h"
#include "analytics/attribution/AdjustManager.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"
#include "platform/sdk/SdkServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

TEST(TestAdjust, TheButtonStartsTheManagerAndTheLabelShowsTheAttribution) {
    AnalyticsTestKit::UseMemorySdk({"Organic", "Store", std::nullopt});
    Platform::World world;
    Platform::Node* screen = world.CreateNode("TestAdjust");
    Platform::Node* button = screen->AddChild("InitButton");
    Platform::Node* label = screen->AddChild("StatusText");
    auto* test = screen->AddComponent<Velmora::Core::TestAdjust>();
    test->InitButton = button->AddComponent<Platform::Button>();
    test->StatusText = label->AddComponent<Platform::Label>();
    // Hidden first, so that the check after the step proves the component turned the button on.
    button->SetActive(false);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(button->ActiveSelf());  // shown when the screen opens

    test->InitButton->OnTap.Raise();
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_EQ(test->StatusText->Text(), "Initializing adjust");
    EXPECT_TRUE(Velmora::Core::AdjustManager::Instance().IsInitialized);

    world.Step(1.0f / 60.0f);
    Platform::Sdk::SdkServices::Tick();
    EXPECT_EQ(test->StatusText->Text(),
              "Key = qhr_seg_install_type, Value = organic\nKey = qhr_seg_install_src, Value = Store\n");

    world.Destroy(screen);
    // The flush carries out the pending destroy, so the component is gone before the listener
    // count is read.
    world.FlushDestroys();
    EXPECT_EQ(Velmora::Core::AdjustManager::Instance().OnAdjustAttrChanged.Count(), 0u);
}
