/*
 * Finds an opponent for a live match and hands the result to the match scene. A button tap calls
 * Seek, which connects on another thread. Update then polls for the connection, sends the request
 * through BeginSeeking and passes each reply to Handle. A pairing is shown for a moment before
 * GoLive gives the connection, the key and the pairing to LiveSession and loads the match. Errors
 * along the way end in Fail, which clears up through StopSeeking and returns to the first view.
 */
#include "game/shell/screens/HR_LivePanel.h"

#include "game/live/LiveSession.h"
#include "game/live/LiveSettings.h"
#include "game/live/LiveText.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/screens/ScreenKit.h"
#include "platform/log/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Time.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"

#include <chrono>

namespace HornRush {
namespace {

// A matchmaker answers at once; this long without a word means none is running.
constexpr double kNoAnswerSeconds = 5.0;
// The hint of the empty code field, dimmer than a typed code so it is not taken for one.
const Platform::Color kHintColour(0.55f, 0.6f, 0.7f);

// Waiting for an answer is measured in real time: a headless run's frames go much faster.
double SteadySeconds() {
    // The steady clock does not jump when the system time is changed. Its start point is
    // arbitrary, so only differences between two readings mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Bind(Platform::Button* button, std::function<void()> action) {
    if (button != nullptr) {
        button->OnTap.Add(std::move(action));
    }
}

void SetText(Platform::Label* label, const std::string& text) {
    if (label != nullptr) {
        label->SetText(text);
    }
}

}  // namespace

void HR_LivePanel::Awake() {
    Bind(m_QuickButton, [this] { QuickButtonOnTap(); });
    Bind(m_FriendButton, [this] { FriendButtonOnTap(); });
    Bind(m_CreateButton, [this] { CreateButtonOnTap(); });
    Bind(m_JoinButton, [this] { JoinButtonOnTap(); });
    Bind(m_CancelButton, [this] { CancelButtonOnTap(); });
    Bind(m_CloseButton, [this] { CloseButtonOnTap(); });
}

void HR_LivePanel::Open() {
    GetNode()->SetActive(true);
    SetText(lbl_Region, "Region: " + Live::LiveSettings::Region());
    SetText(lbl_Status, "");
    ShowView(View::Choice);
}

// Shows one of the three views and hides the other two. The code label is hidden on leaving the
// waiting view and shown again only when a RoomCode reply comes, so an old code never greets a new
// search.
void HR_LivePanel::ShowView(View view) {
    if (m_Choice != nullptr) {
        m_Choice->SetActive(view == View::Choice);
    }
    if (m_Friend != nullptr) {
        m_Friend->SetActive(view == View::Friend);
    }
    if (m_Waiting != nullptr) {
        m_Waiting->SetActive(view == View::Waiting);
    }
    if (lbl_Code != nullptr && view != View::Waiting) {
        lbl_Code->GetNode()->SetActive(false);
    }
}

void HR_LivePanel::QuickButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    Seek(Live::SeekMode::Quick, "");
}

void HR_LivePanel::FriendButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    SetText(lbl_Status, "");
    ShowView(View::Friend);
}

void HR_LivePanel::CreateButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    Seek(Live::SeekMode::CreateRoom, "");
}

void HR_LivePanel::JoinButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    const std::string code =
        Live::LiveText::NormaliseRoomCode(m_CodeInput != nullptr ? m_CodeInput->Value() : "");
    // Without a usable code the friend view stays up with the hint, and no connection is started.
    if (code.empty()) {
        SetText(lbl_Status, "A room code has 6 letters and digits");
        return;
    }
    Seek(Live::SeekMode::JoinRoom, code);
}

void HR_LivePanel::CancelButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    StopSeeking();
    SetText(lbl_Status, "");
    ShowView(View::Choice);
}

void HR_LivePanel::CloseButtonOnTap() {
    MyGameManager::Play(&MyGameManager::ButtonTapSound);
    StopSeeking();
    GetNode()->SetActive(false);
}

// Starts a search from nothing, dropping whatever an earlier one left behind. Mode and code are
// kept in members because BeginSeeking needs them some frames later, when the connection is ready.
void HR_LivePanel::Seek(Live::SeekMode mode, const std::string& code) {
    StopSeeking();
    mode_ = mode;
    code_ = code;
    pairing_.reset();
    ShowView(View::Waiting);
    SetText(lbl_Status, "Connecting...");
    // The options are copied into the task, so the connecting thread touches no member of the
    // panel.
    Platform::Net::NatsOptions options;
    options.servers = Live::LiveSettings::Server();
    options.name = "horn-rush";
    // Connecting can take seconds when the server is far or gone; the frames go on meanwhile.
    connecting_ =
        std::async(std::launch::async, [options] { return Platform::Net::NatsConnection::Connect(options); });
}

// Needs connection_ to be set, which Update has checked. Each search makes a new key: the public
// half goes out with the request, and the key itself stays here until GoLive moves it into the
// session.
void HR_LivePanel::BeginSeeking() {
    key_ = Platform::Crypto::Ed25519Key::Generate();
    if (!key_) {
        Fail("Live matches are not available on this device");
        return;
    }
    Live::SeekRequest request;
    request.version = Live::LiveSettings::ProgramVersion();
    request.mode = mode_;
    request.code = code_;
    request.ticket = Live::LiveText::RandomHex(16);
    request.player =
        Live::LivePlayer{PlayerProfile::PlayerName(), PlayerProfile::AvatarIndex(), key_->PublicKey()};
    seeker_ = std::make_unique<Live::LiveSeeker>(*connection_, std::move(request));
    if (!seeker_->Start()) {
        Fail("The live server did not answer. Try again later.");
        return;
    }
    // The wait for an answer is counted from here, after Start succeeded, so a slow connection
    // does not use up the five seconds.
    askedAt_ = SteadySeconds();
    answered_ = false;
    SetText(lbl_Status,
            mode_ == Live::SeekMode::JoinRoom ? "Joining room " + code_ + "..." : "Looking for a player...");
}

void HR_LivePanel::Update(float dt) {
    if (m_CodeInput != nullptr) {
        // An empty field shows its hint colour only while it is not being edited. A focused or
        // filled field gets the normal text colour.
        if (auto* label = m_CodeInput->GetNode()->GetComponent<Platform::Label>()) {
            label->SetColor(m_CodeInput->Value().empty() && !m_CodeInput->Focused() ? kHintColour
                                                                                    : ScreenKit::Navy());
        }
    }
    // A wait of zero seconds only asks whether the connection attempt is over, so the frame is not
    // held up. Calling get() leaves the future invalid, which makes this branch run once per
    // search.
    if (connecting_.valid() && connecting_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        connection_ = connecting_.get();
        if (!connection_) {
            Fail("No live server answers. Try again later.");
            return;
        }
        BeginSeeking();
    }
    // From the pairing on, the frames only count down to the match. At 60 frames a second, 1.5
    // seconds is about 90 frames.
    if (pairing_ && connection_) {
        paired_ += dt;
        if (paired_ >= kPairedSeconds) {
            GoLive();
        }
        return;
    }
    if (!seeker_) {
        return;
    }
    // Takes every reply that has arrived. The seeker is checked again on each round because Handle
    // may drop it, on a pairing as well as on a refusal.
    while (seeker_) {
        auto reply = seeker_->Poll(0);
        if (!reply) {
            break;
        }
        answered_ = true;
        Handle(*reply);
    }
    // Only total silence counts: asked at second 100, it fails on the first frame past 105. Once
    // one reply has come, a search may wait for a player without limit.
    if (seeker_ && !answered_ && SteadySeconds() - askedAt_ > kNoAnswerSeconds) {
        Fail("No matchmaker answers. Try again later.");
    }
}

void HR_LivePanel::Handle(const Live::PairingReply& reply) {
    switch (reply.kind) {
        case Live::PairingKind::Waiting:
            SetText(lbl_Status, "Looking for a player...");
            break;
        case Live::PairingKind::RoomCode:
            SetText(lbl_Status, "Read this code to your friend:");
            SetText(lbl_Code, reply.code);
            if (lbl_Code != nullptr) {
                lbl_Code->GetNode()->SetActive(true);
            }
            break;
        case Live::PairingKind::Refused:
            // Only the reason "version" has its own text; any other refusal is shown as an unknown
            // room code.
            Fail(reply.reason == "version" ? "Your friend plays another version of the game"
                                           : "No room has this code");
            break;
        case Live::PairingKind::Paired:
            // Setting the pairing switches Update to the countdown and makes StopSeeking keep the
            // connection, which the match still needs.
            pairing_ = reply;
            paired_ = 0.0f;
            // Paired once: the seeker stops answering, so no matchmaker pairs it again.
            seeker_.reset();
            SetText(lbl_Status,
                    "Paired with " + reply.other.name + "! You play " + (reply.blue ? "blue" : "red") + ".");
            Platform::Log::Info("Live: paired in room {} as {}", reply.room, reply.blue ? "blue" : "red");
            break;
    }
}

void HR_LivePanel::GoLive() {
    const Live::PairingReply pairing = *pairing_;
    // Cleared before the session begins, so that if it fails, StopSeeking no longer keeps the
    // connection for a pairing that came to nothing.
    pairing_.reset();
    // The check of key_ comes first because the call dereferences it. Moving the key out leaves
    // the optional still holding a moved-from value, hence the reset on both paths.
    if (!key_ || !Live::LiveSession::Begin(std::move(connection_), std::move(*key_), pairing)) {
        key_.reset();
        Fail("The match could not start. Try again.");
        return;
    }
    key_.reset();
    Platform::Time::SetTimeScale(1.0f);
    GetWorld().LoadScene("HR_InGame");
}

// The message is set last and stays up beside the choice buttons until the next search, view
// change or opening replaces it.
void HR_LivePanel::Fail(const std::string& message) {
    StopSeeking();
    ShowView(View::Choice);
    SetText(lbl_Status, message);
}

// Each step checks whether it has anything to stop, so this can be called at any stage, also twice
// in a row. The seeker is cancelled and dropped before the connection it was built on.
void HR_LivePanel::StopSeeking() {
    if (seeker_) {
        seeker_->Cancel();
        seeker_.reset();
    }
    // A connection still being made is left to finish on its own thread and then dropped.
    if (connecting_.valid()) {
        connecting_.wait();
        connecting_ = {};
    }
    if (!pairing_) {
        connection_.reset();
    }
}

// Destroying the panel in the middle of a search withdraws the request, as a tap on cancel does.
void HR_LivePanel::OnDestroy() {
    StopSeeking();
}

}  // namespace HornRush
