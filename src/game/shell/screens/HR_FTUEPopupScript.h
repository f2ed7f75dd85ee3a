#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/Component.h"

namespace Platform {
class Button;
class Label;
class Node;
}  // namespace Platform

namespace HornRush {

// The first-time tutorial's message pop-up: an optional title and message, up to two buttons, an
// optional shade that closes it when tapped, an optional timed close, and callbacks that tell the
// caller how it was closed. A second, fixed panel ("more info") shares the shade and the close.
class HR_FTUEPopupScript : public Platform::Component {
public:
    using Callback = std::function<void(bool)>;
    using Text = std::optional<std::string>;

    Platform::Node* m_FTUEPopups = nullptr;
    Platform::Label* lbl_Title = nullptr;
    Platform::Label* lbl_Message = nullptr;
    Platform::Button* m_PositiveButton = nullptr;
    Platform::Label* lbl_PositiveButtonTitle = nullptr;
    Platform::Button* m_NegativeButton = nullptr;
    Platform::Label* lbl_NegativeButtonTitle = nullptr;
    Platform::Node* m_FTUEMoreInfoPopup = nullptr;
    Platform::Button* m_MoreInfoPositiveButton = nullptr;
    Platform::Button* m_Bg_OverLay = nullptr;

    Callback PositiveCallBack;
    Callback NegativeCallBack;
    Callback CallBack;

    // Where the two buttons stand when both are shown, either side of the centre.
    static constexpr float kButtonOffset = 150.0f;

    void ShowPopup(const Text& title, const Text& message, const Text& positiveButtonTitle,
                   const Text& negativeButtonTitle, Callback positive, Callback negative,
                   float autoCloseSeconds, bool isTapAnyWhereClosed);
    void ShowMoreInfoPopup(Callback callback, float autoCloseSeconds, bool isTapAnyWhereClosed);

    // Closes as positive (positive buttons, the shade and the timed close).
    void ClosedFTUE();
    void NegativeClosed();

protected:
    void Awake() override;

private:
    void ClearCallbacks();
    void HideAll();
};

}  // namespace HornRush
