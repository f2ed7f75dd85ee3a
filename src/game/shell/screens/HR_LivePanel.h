#pragma once

#include "game/live/LiveSeeker.h"
#include "platform/crypto/Ed25519Key.h"
#include "platform/net/NatsConnection.h"
#include "platform/scene/Component.h"

#include <future>
#include <memory>
#include <optional>
#include <string>

namespace Platform {
class Button;
class Label;
class Node;
class TextInput;
}  // namespace Platform

namespace HornRush {

// The live button's panel: "Quick match" pairs with the next player waiting, "Play a friend"
// makes a room with a code to read out or joins one by its code. Connecting runs off the frame
// loop; while it waits the panel says what it is doing and can be cancelled.
class HR_LivePanel : public Platform::Component {
public:
    // The menu opens the panel on its first frame (after a live match, for the next one).
    static inline bool openOnMenu = false;
    // How long "Paired with ..." stays up before the match scene comes.
    static constexpr float kPairedSeconds = 1.5f;

    Platform::Label* lbl_Region = nullptr;
    Platform::Label* lbl_Status = nullptr;
    Platform::Label* lbl_Code = nullptr;
    Platform::Node* m_Choice = nullptr;
    Platform::Node* m_Friend = nullptr;
    Platform::Node* m_Waiting = nullptr;
    Platform::Button* m_QuickButton = nullptr;
    Platform::Button* m_FriendButton = nullptr;
    Platform::Button* m_CreateButton = nullptr;
    Platform::Button* m_JoinButton = nullptr;
    Platform::Button* m_CancelButton = nullptr;
    Platform::Button* m_CloseButton = nullptr;
    Platform::TextInput* m_CodeInput = nullptr;

    void Open();
    void QuickButtonOnTap();
    void FriendButtonOnTap();
    void CreateButtonOnTap();
    void JoinButtonOnTap();
    void CancelButtonOnTap();
    void CloseButtonOnTap();

    // The pairing made from this panel, once there is one.
    const std::optional<Live::PairingReply>& Pairing() const { return pairing_; }

protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    enum class View { Choice, Friend, Waiting };
    void ShowView(View view);
    void Seek(Live::SeekMode mode, const std::string& code);
    void BeginSeeking();
    void Handle(const Live::PairingReply& reply);
    void Fail(const std::string& message);
    void StopSeeking();

    Live::SeekMode mode_ = Live::SeekMode::Quick;
    std::string code_;
    std::future<std::unique_ptr<Platform::Net::NatsConnection>> connecting_;
    std::unique_ptr<Platform::Net::NatsConnection> connection_;
    std::optional<Platform::Crypto::Ed25519Key> key_;
    std::unique_ptr<Live::LiveSeeker> seeker_;
    std::optional<Live::PairingReply> pairing_;
    void GoLive();

    double askedAt_ = 0.0;  // steady seconds when the request went out
    float paired_ = 0.0f;   // seconds since the pairing came
    bool answered_ = false;
};

}  // namespace HornRush
