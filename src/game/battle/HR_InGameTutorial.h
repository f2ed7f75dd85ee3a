#pragma once

#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

namespace Platform {
class Label;
class Node;
class World;
}  // namespace Platform

namespace HornRush {

class HR_DragDropHandScript;
class HR_InGameManager;
class HR_PlayerTutorialScript;

// The match controller's part of the first-time tutorial: the first lesson's set-up and its steps
// (the blue side comes in, the count-down says "Battle!", the red side and its health are shown,
// the hand starts), the opening text, the lane-lock shades of both lessons and the second lesson's
// first drag hint. Lives on the controller's node.
class HR_InGameTutorial : public Platform::Component {
public:
    // Adds the tutorial's parts to a freshly built match scene and hands the controller its
    // tutorial steps.
    static void Attach(Platform::World& world, HR_InGameManager& manager);
    // The tutorial of the current match, or nullptr.
    static HR_InGameTutorial* Instance();

    HR_InGameManager* manager = nullptr;
    HR_DragDropHandScript* dragDropHandScript = nullptr;

    static constexpr const char* kStartText = "Tutorial starting...";
    static constexpr float kStartTextFontSize = 60.0f;
    // The shades' opacity over the locked lanes (111 / 256).
    static constexpr float kShadeOpacity = 0.43359375f;
    static constexpr float kCrownBaseStartX = 200.0f;
    static constexpr float kCrownBaseX = 60.0f;
    static constexpr float kFlagStartScale = 4.0f;
    static constexpr float kBlueContainerStartY = -400.0f;
    static constexpr float kContainerY = -15.0f;
    static constexpr float kRedContainerY = -320.0f;

    // First lesson, when the match scene is created.
    void SetUp();
    // Runs the current step of the first lesson after 1 s.
    void ShowNextFTUE();
    void FTUECallBack(bool value);
    void ShowTutorialStartText();
    void ShowUnLockLaneAnim();
    // Fades the shades away; when they are gone the lanes are unlocked.
    void HideUnLockLaneAnim();
    // The end of the count-down, once both sides fill mana.
    void AfterCountDown();

    static constexpr int kStepGameIntro = 1;
    static constexpr int kStepHowToSendBulls = 4;

private:
    Platform::Routine NextFTUE();
    Platform::Routine StartText();
    Platform::Routine FadeInShades();
    Platform::Routine FadeOutShades();
    void StepOne();
    void StepThird();

    static inline Platform::Ref<HR_InGameTutorial> _Instance;
};

}  // namespace HornRush
