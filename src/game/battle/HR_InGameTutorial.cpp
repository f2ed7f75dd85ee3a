/*
 * Drives the scripted parts of the first two tutorial matches on top of the match controller.
 * Attach wires the pieces to a built scene; SetUp then hides both sides and starts the first
 * lesson. Progress is kept in the controller's eFTUEStep, which a delayed routine reads to choose
 * the next step. Step one starts the match through ToStartGame, and the lesson goes on only when
 * AfterCountDown is called, which brings in red and queues the last step. Texts and lane shades
 * run as separate timed routines on the same component.
 */
#include "game/battle/HR_InGameTutorial.h"

#include "game/battle/HR_DragDropHandScript.h"
#include "game/battle/HR_InGameManager.h"
#include "game/battle/HR_PlayerScript.h"
#include "game/battle/HR_PlayerTutorialScript.h"
#include "game/battle/TutorialStepReport.h"
#include "game/shell/PlayerProfile.h"
#include "platform/scene/Node.h"
#include "platform/scene/TweenAlpha.h"
#include "platform/scene/TweenPosition.h"
#include "platform/scene/TweenScale.h"
#include "platform/ui/Label.h"

namespace HornRush {

namespace {

using Platform::Vec3;

// The index counts from 0, so 0 is the first lesson and 1 the second; outside tutorial mode
// neither test passes, whatever the index.
bool FirstTutorialMatch() {
    return PlayerProfile::isTutorailMode() && PlayerProfile::iTutorailIndex() == 0;
}

bool SecondTutorialMatch() {
    return PlayerProfile::isTutorailMode() && PlayerProfile::iTutorailIndex() == 1;
}

// Scene elements start as nullptr in the controller, so this helper and those below skip a missing
// node instead of failing.
void Show(Platform::Node* node, bool show) {
    if (node != nullptr) {
        node->SetActive(show);
    }
}

void SetY(Platform::Node* node, float y) {
    if (node != nullptr) {
        Vec3 p = node->LocalPosition();
        p.y = y;
        node->SetLocalPosition(p);
    }
}

void SetX(Platform::Node* node, float x) {
    if (node != nullptr) {
        Vec3 p = node->LocalPosition();
        p.x = x;
        node->SetLocalPosition(p);
    }
}

void MoveTo(Platform::Node* node, float duration, Vec3 to, Platform::TweenCurve curve) {
    if (node != nullptr) {
        Platform::TweenPosition::Begin(*node, duration, to).curve = curve;
    }
}

// The target takes x and z from the node's position at the moment of the call, so only y changes
// from there.
void MoveY(Platform::Node* node, float duration, float y) {
    if (node != nullptr) {
        Vec3 p = node->LocalPosition();
        p.y = y;
        MoveTo(node, duration, p, Platform::TweenCurve::EaseOut);
    }
}

void MoveX(Platform::Node* node, float duration, float x) {
    if (node != nullptr) {
        Vec3 p = node->LocalPosition();
        p.x = x;
        MoveTo(node, duration, p, Platform::TweenCurve::EaseOut);
    }
}

Platform::Node* Find(Platform::Node* parent, const char* name) {
    return parent != nullptr ? parent->FindChild(name) : nullptr;
}

}  // namespace

// ---- wiring --------------------------------------------------------------------------------------

void HR_InGameTutorial::Attach(Platform::World& /*world*/, HR_InGameManager& manager) {
    // The hand is built before the blue side's tutorial part because that part stores a pointer to
    // it. Without a dragDropHand node the pointer stays null, and the steps below test it before
    // playing a hint.
    auto* tutorial = manager.GetNode()->AddComponent<HR_InGameTutorial>();
    tutorial->manager = &manager;
    _Instance = tutorial;

    HR_DragDropHandScript* hand = nullptr;
    if (Platform::Node* handObject = manager.dragDropHand) {
        hand = handObject->AddComponent<HR_DragDropHandScript>();
        hand->m_FingerTap = Find(handObject, "m_FingerTap");
        hand->m_FingerTapCardSelectd = Find(handObject, "m_FingerTapCardSelectd");
        hand->m_FingerTapEffect = Find(handObject, "m_FingerTapEffect");
        hand->blueSide = manager.PlayerScript;
    }
    tutorial->dragDropHandScript = hand;

    if (HR_PlayerScript* blue = manager.PlayerScript) {
        auto* player = blue->GetNode()->AddComponent<HR_PlayerTutorialScript>();
        player->side = blue;
        player->hand = hand;
        // The tap ring on the first card greets a new player until a card is picked up.
        if (PlayerProfile::isTutorailMode()) {
            Show(blue->m_FingerEffefct, true);
        }
    }

    manager.tutorial = tutorial;
}

HR_InGameTutorial* HR_InGameTutorial::Instance() {
    return _Instance.Get();
}

// ---- the first lesson ----------------------------------------------------------------------------

void HR_InGameTutorial::SetUp() {
    if (manager == nullptr) {
        return;
    }
    Show(manager->m_TutorialHeaderBg, true);
    // Both sides come in later: blue when the lesson starts, red once the battle is on.
    Show(manager->m_My_Container, false);
    Show(manager->m_Opp_Container, false);
    ShowTutorialStartText();
    // Both crown bases wait at x 200 until StepThird slides them to 60.
    SetX(manager->m_My_CrownBase, kCrownBaseStartX);
    SetX(manager->m_Opp_CrownBase, kCrownBaseStartX);
    for (Platform::Node* flag : {manager->m_Red_flag, manager->m_Blue_flag}) {
        if (flag != nullptr) {
            // Flags start invisible at four times their size; StepThird fades them in while
            // shrinking them to normal scale over half a second.
            flag->SetOpacity(0.0f);
            flag->SetLocalScale(kFlagStartScale);
        }
    }
    // NextFTUE does nothing for NONE, so the step has to be set before its one-second wait ends or
    // the lesson would never begin.
    manager->eFTUEStep = FTUE::ONE;
    ShowNextFTUE();
    TutorialStepReport::Report(kStepGameIntro);
}

void HR_InGameTutorial::ShowNextFTUE() {
    StartRoutine(NextFTUE());
}

// Both values of the argument lead to the same result: the current step is scheduled.
void HR_InGameTutorial::FTUECallBack(bool /*value*/) {
    ShowNextFTUE();
}

Platform::Routine HR_InGameTutorial::NextFTUE() {
    // The step is read after the wait, not when the routine starts, so a change to eFTUEStep
    // during this second decides what runs.
    co_await Platform::WaitForSeconds{1.0f};
    if (manager == nullptr) {
        co_return;
    }
    switch (manager->eFTUEStep) {
        case FTUE::ONE:
            StepOne();
            break;
        case FTUE::THIRD:
            StepThird();
            break;
        default:
            // SECOND is declared for a pop-up the lesson does not show; the others have no step.
            break;
    }
}

// Relies on NextFTUE having checked the manager. Red is placed at y -15 while still hidden, so
// that its later slide has a defined start.
void HR_InGameTutorial::StepOne() {
    Show(manager->m_My_Container, true);
    SetY(manager->m_My_Container, kBlueContainerStartY);
    SetY(manager->m_Opp_Container, kContainerY);
    manager->ToStartGame();
    TutorialStepReport::Report(kStepGameIntro);
}

void HR_InGameTutorial::AfterCountDown() {
    if (manager == nullptr) {
        return;
    }
    if (FirstTutorialMatch()) {
        // Goes from ONE straight to THIRD. StepThird follows a second later, about when red's
        // one-second slide from y -15 to -320 ends.
        manager->eFTUEStep = FTUE::THIRD;
        HR_PlayerScript* red = manager->OpponentScript;
        if (red != nullptr) {
            red->ShowHealthArrow();
        }
        Show(manager->m_Opp_Container, true);
        MoveY(manager->m_Opp_Container, 1.0f, kRedContainerY);
        if (red != nullptr) {
            if (red->lbl_HealthCount != nullptr) {
                // A fixed text, not computed from red's current health.
                red->lbl_HealthCount->SetText("100%");
            }
            red->ShowHealthOuterBg();
        }
        ShowNextFTUE();
    } else if (SecondTutorialMatch() && dragDropHandScript != nullptr) {
        // Once, 2 s from now, from the first slot.
        dragDropHandScript->PlayDragAndDropAnim(2.0f, false, -1);
    }
}

void HR_InGameTutorial::StepThird() {
    MoveX(manager->m_My_CrownBase, 1.0f, kCrownBaseX);
    MoveX(manager->m_Opp_CrownBase, 1.0f, kCrownBaseX);
    for (Platform::Node* flag : {manager->m_Red_flag, manager->m_Blue_flag}) {
        if (flag != nullptr) {
            Platform::TweenAlpha::Begin(*flag, 0.5f, 1.0f).curve = Platform::TweenCurve::EaseOut;
            Platform::TweenScale::Begin(*flag, 0.5f, Vec3::One()).curve = Platform::TweenCurve::EaseOut;
        }
    }
    if (manager->OpponentScript != nullptr) {
        manager->OpponentScript->ShowHealthOuterBg();
    }
    // With FINISHED set, a further FTUECallBack reaches the default case and does not replay the
    // step.
    manager->eFTUEStep = FTUE::FINISHED;
    if (dragDropHandScript != nullptr) {
        dragDropHandScript->PlayDragAndDropAnim(0.0f, true, -1);
    }
    TutorialStepReport::Report(kStepHowToSendBulls);
}

// ---- texts and shades ----------------------------------------------------------------------------

void HR_InGameTutorial::ShowTutorialStartText() {
    // StartText uses the label without testing it, so the check has to happen before the routine
    // starts.
    if (manager != nullptr && manager->lbl_TutorialText != nullptr) {
        StartRoutine(StartText());
    }
}

// The slide in takes 0.5 s of the 1.7 s wait, leaving the text at rest for about 1.2 s before it
// slides out to x 900. StepOne, due one second after SetUp, therefore runs while the text is still
// showing. The node stays active off to the side.
Platform::Routine HR_InGameTutorial::StartText() {
    co_await Platform::NextFrame{};
    Platform::Label* label = manager->lbl_TutorialText;
    Platform::Node& node = *label->GetNode();
    node.SetActive(true);
    label->SetText(kStartText);
    label->SetFontSize(kStartTextFontSize);
    node.SetLocalPosition({-900.0f, 100.0f, 0.0f});
    MoveTo(&node, 0.5f, {0.0f, 100.0f, 0.0f}, Platform::TweenCurve::EaseIn);
    co_await Platform::WaitForSeconds{1.7f};
    MoveTo(&node, 0.5f, {900.0f, 100.0f, 0.0f}, Platform::TweenCurve::EaseOut);
}

void HR_InGameTutorial::ShowUnLockLaneAnim() {
    StartRoutine(FadeInShades());
}

void HR_InGameTutorial::HideUnLockLaneAnim() {
    StartRoutine(FadeOutShades());
}

// Changes only the shades; isLockLane is not set here.
Platform::Routine HR_InGameTutorial::FadeInShades() {
    co_await Platform::NextFrame{};
    for (Platform::Node* shade : {manager->m_LaneLock_OverLay_Left, manager->m_LaneLock_OverLay_Right}) {
        if (shade != nullptr) {
            shade->SetActive(true);
            // Cleared before the tween so the fade starts from nothing, even if an earlier fade
            // left some opacity.
            shade->SetOpacity(0.0f);
            Platform::TweenAlpha::Begin(*shade, 1.5f, kShadeOpacity).curve = Platform::TweenCurve::EaseInOut;
        }
    }
}

Platform::Routine HR_InGameTutorial::FadeOutShades() {
    co_await Platform::WaitForSeconds{1.0f};
    for (Platform::Node* shade : {manager->m_LaneLock_OverLay_Left, manager->m_LaneLock_OverLay_Right}) {
        if (shade != nullptr) {
            Platform::TweenAlpha::Begin(*shade, 1.5f, 0.0f).curve = Platform::TweenCurve::EaseInOut;
        }
    }
    // Matches the 1.5 s fade above; change both together, or the shades vanish mid-fade or linger
    // invisibly.
    co_await Platform::WaitForSeconds{1.5f};
    Show(manager->m_LaneLock_OverLay_Left, false);
    Show(manager->m_LaneLock_OverLay_Right, false);
    // Comes last, so the lanes open about 2.5 s after HideUnLockLaneAnim: 1 s of delay plus 1.5 s
    // of fading.
    manager->isLockLane = false;
}

}  // namespace HornRush
