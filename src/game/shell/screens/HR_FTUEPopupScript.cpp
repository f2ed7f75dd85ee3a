/*
 * Drives two tutorial panels, a configurable message and a fixed one, that share one shade, one
 * timed close and one way of hiding. A Show call drops the old callbacks, activates its panel and
 * stores its own callbacks; a tap or the timer then ends in ClosedFTUE or NegativeClosed, which
 * stops the timer, runs the stored callback and hides everything. Closing needs Awake to have run,
 * as it registers the timed close and connects the buttons.
 */
#include "game/shell/screens/HR_FTUEPopupScript.h"

#include <utility>

#include "game/shell/MyGameManager.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace HornRush {

namespace {

// Awake registers the timed close under this name; Invoke and CancelInvoke refer to it by the same
// string.
constexpr const char* kTimedClose = "ClosedFTUE";

void SetShown(Platform::Component* component, bool shown) {
    if (component != nullptr) {
        component->GetNode()->SetActive(shown);
    }
}

// Shows the label with the text, or hides it when there is none.
void ShowText(Platform::Label* label, const std::optional<std::string>& text) {
    SetShown(label, text.has_value());
    if (label != nullptr && text.has_value()) {
        label->SetText(*text);
    }
}

void SetX(Platform::Component* component, float x) {
    if (component != nullptr) {
        Platform::Vec3 p = component->GetNode()->LocalPosition();
        p.x = x;
        component->GetNode()->SetLocalPosition(p);
    }
}

}  // namespace

void HR_FTUEPopupScript::Awake() {
    RegisterInvokable(kTimedClose, [this] { ClosedFTUE(); });
    if (m_PositiveButton != nullptr) {
        m_PositiveButton->OnTap.Add([this] { ClosedFTUE(); });
    }
    if (m_MoreInfoPositiveButton != nullptr) {
        m_MoreInfoPositiveButton->OnTap.Add([this] { ClosedFTUE(); });
    }
    if (m_Bg_OverLay != nullptr) {
        m_Bg_OverLay->OnTap.Add([this] { ClosedFTUE(); });
    }
    if (m_NegativeButton != nullptr) {
        m_NegativeButton->OnTap.Add([this] { NegativeClosed(); });
    }
}

// Empties all three slots so that closing one pop-up cannot call back the owner of an earlier one.
void HR_FTUEPopupScript::ClearCallbacks() {
    PositiveCallBack = nullptr;
    NegativeCallBack = nullptr;
    CallBack = nullptr;
}

void HR_FTUEPopupScript::ShowPopup(const Text& title, const Text& message, const Text& positiveButtonTitle,
                                   const Text& negativeButtonTitle, Callback positive, Callback negative,
                                   float autoCloseSeconds, bool isTapAnyWhereClosed) {
    ClearCallbacks();
    if (m_FTUEPopups != nullptr) {
        m_FTUEPopups->SetActive(true);
    }
    ShowText(lbl_Title, title);
    ShowText(lbl_Message, message);
    SetShown(m_PositiveButton, positiveButtonTitle.has_value());
    if (lbl_PositiveButtonTitle != nullptr && positiveButtonTitle.has_value()) {
        lbl_PositiveButtonTitle->SetText(*positiveButtonTitle);
    }
    SetShown(m_NegativeButton, negativeButtonTitle.has_value());
    if (lbl_NegativeButtonTitle != nullptr && negativeButtonTitle.has_value()) {
        lbl_NegativeButtonTitle->SetText(*negativeButtonTitle);
    }
    PositiveCallBack = std::move(positive);
    NegativeCallBack = std::move(negative);

    // Two buttons stand at x 150 (positive) and -150 (negative); a lone button goes to 0. The
    // position is set on each call because the previous pop-up may have moved it.
    const bool both = positiveButtonTitle.has_value() && negativeButtonTitle.has_value();
    if (both) {
        SetX(m_PositiveButton, kButtonOffset);
        SetX(m_NegativeButton, -kButtonOffset);
    } else if (positiveButtonTitle.has_value()) {
        SetX(m_PositiveButton, 0.0f);
    } else if (negativeButtonTitle.has_value()) {
        SetX(m_NegativeButton, 0.0f);
    }

    // A timer left from an earlier pop-up would otherwise close this one too early.
    CancelInvoke(kTimedClose);
    // Zero seconds means no timed close.
    if (autoCloseSeconds != 0.0f) {
        Invoke(kTimedClose, autoCloseSeconds);
    }
    SetShown(m_Bg_OverLay, isTapAnyWhereClosed);
}

void HR_FTUEPopupScript::ShowMoreInfoPopup(Callback callback, float autoCloseSeconds,
                                           bool isTapAnyWhereClosed) {
    ClearCallbacks();
    if (m_FTUEMoreInfoPopup != nullptr) {
        m_FTUEMoreInfoPopup->SetActive(true);
    }
    CallBack = std::move(callback);
    if (autoCloseSeconds != 0.0f) {
        Invoke(kTimedClose, autoCloseSeconds);
    }
    SetShown(m_Bg_OverLay, isTapAnyWhereClosed);
}

void HR_FTUEPopupScript::ClosedFTUE() {
    CancelInvoke(kTimedClose);
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    // Taken out first: a callback may open the next pop-up, which stores callbacks of its own.
    Callback positive = std::exchange(PositiveCallBack, nullptr);
    // The Show methods set at most one of the two: ShowPopup fills PositiveCallBack,
    // ShowMoreInfoPopup fills CallBack. With neither, the pop-up just closes.
    Callback fixed = std::exchange(CallBack, nullptr);
    if (positive) {
        positive(true);
    }
    if (fixed) {
        fixed(true);
    }
    HideAll();
}

void HR_FTUEPopupScript::NegativeClosed() {
    CancelInvoke(kTimedClose);
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    Callback negative = std::exchange(NegativeCallBack, nullptr);
    // The argument is true here as well; which callback runs, not its argument, tells the caller
    // how the pop-up was closed.
    if (negative) {
        negative(true);
    }
    HideAll();
}

// Hides both panels, so the closing methods need not know which one was open.
void HR_FTUEPopupScript::HideAll() {
    if (m_FTUEPopups != nullptr) {
        m_FTUEPopups->SetActive(false);
    }
    if (m_FTUEMoreInfoPopup != nullptr) {
        m_FTUEMoreInfoPopup->SetActive(false);
    }
    SetShown(m_Bg_OverLay, false);
}

}  // namespace HornRush
