/*
 * Tests the live panel of the main menu by pairing it with a second player through a matchmaker
 * and a NATS server started for the test. The fixture starts the server, writes its address into
 * the settings and opens the panel; the matchmaker runs on a thread, and OtherPlayer seeks over a
 * connection of its own. The game moves by frames while the network needs real time, so the tests
 * wait in Until, which runs frames and sleeps in turn. A second player starts only after the
 * panel's status shows that its own seek has been taken up or cancelled.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "framework/storage/Settings.h"
#include "game/live/LiveSeeker.h"
#include "game/live/LiveText.h"
#include "game/live/Matchmaker.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/screens/HR_LivePanel.h"
#include "game/shell/screens/ScreenTestKit.h"
#include "platform/crypto/Ed25519Key.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/TextInput.h"
#include "support/NatsServer.h"

namespace {

using namespace HornRush::Live;
using ScreenTests::Progress;
using ScreenTests::Shown;
using ScreenTests::TextOf;

std::unique_ptr<Platform::Net::NatsConnection> Connect(const std::string& url) {
    Platform::Net::NatsOptions options;
    options.servers = url;
    return Platform::Net::NatsConnection::Connect(options);
}

// A matchmaker on its own thread and connection, as its own process would run.
class ServingMatchmaker {
public:
    // The matchmaker is started before the thread exists, so started_ is written once and Started
    // can read it from the test's thread without a lock.
    explicit ServingMatchmaker(const std::string& url)
        : connection_(Connect(url)), matchmaker_(*connection_) {
        started_ = matchmaker_.Start();
        thread_ = std::thread([this] {
            while (!stop_) {
                // Serve has to return regularly, because stop_ is looked at only between two
                // calls.
                matchmaker_.Serve(20);
            }
        });
    }
    ~ServingMatchmaker() {
        // The flag must be set before the join, or the loop would never end. The join must come
        // before the members are destroyed, since the thread uses matchmaker_ until then.
        stop_ = true;
        thread_.join();
    }
    bool Started() const { return started_; }

private:
    // Declared before matchmaker_, which is built on a reference to it: members are created in
    // this order and destroyed in reverse.
    std::unique_ptr<Platform::Net::NatsConnection> connection_;
    Matchmaker matchmaker_;
    bool started_ = false;
    // Atomic because the test's thread writes it while the serving thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The friend on the other device, seeking with the protocol's own client.
struct OtherPlayer {
    // Prepares the seek but leaves Start to the test, which picks the moment when the friend
    // appears.
    explicit OtherPlayer(const std::string& url, SeekMode mode, std::string code = "")
        : connection(Connect(url)) {
        SeekRequest request;
        request.version = "1.300";
        request.mode = mode;
        request.code = std::move(code);
        request.ticket = LiveText::RandomHex(16);
        // Only the public key goes into the request; the key pair is a temporary and is gone after
        // this line.
        request.player = LivePlayer{"Far Friend", 2, Platform::Crypto::Ed25519Key::Generate()->PublicKey()};
        seeker = std::make_unique<LiveSeeker>(*connection, request);
    }
    // Declared first so that the seeker, which refers to it, is destroyed before it.
    std::unique_ptr<Platform::Net::NatsConnection> connection;
    std::unique_ptr<LiveSeeker> seeker;
    // Filled by the test when a poll brings a Paired reply, and kept while the panel's own reply
    // is awaited.
    std::optional<PairingReply> paired;
};

class LivePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenTests::StartFresh();
        ScreenTests::SetProfile(Progress::Finished, true);
        Orlo::Core::Settings::Set("live.server", server.Url());
        Orlo::Core::Settings::Set("live.region", "Test Valley");
        ASSERT_TRUE(LivePlayer::IsAcceptableAvatar(1));  // the catalogue, loaded before other threads read it
        ASSERT_TRUE(h.Load("HR_MainMenu"));
        h.Frames(2);
        // Switched on by hand, so the tap below does not depend on whether the menu shows the
        // button.
        h.Require("btn_Live").SetActive(true);
        ASSERT_TRUE(h.Tap("btn_Live"));
        h.Frames(1);
        ASSERT_TRUE(Shown(h, "LivePanel"));
    }
    // Frames of the game while real time passes for the network, until the condition holds.
    bool Until(const std::function<bool()>& condition, int ms = 8000) {
        // The limit counts real time, not game time. The condition is checked after a frame, so
        // the panel has had its update by then.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < deadline) {
            h.Frames(1);
            if (condition()) {
                return true;
            }
            // Gives the other threads time to work. It also bounds the frames: 8000 ms at 5 ms
            // each is at most about 1600.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    bool StatusIs(const std::string& text) {
        return Until([&] { return TextOf(h, "lbl_LiveStatus") == text; });
    }
    void Picture(const std::string& name) {
        // Without the variable nothing is rendered and the test goes on. A failed ASSERT in here
        // leaves only this helper, not the calling test.
        const char* dir = std::getenv("HR_SCENARIO_PNG_DIR");
        if (dir != nullptr && *dir != '\0') {
            std::filesystem::create_directories(dir);
            ASSERT_TRUE(
                Platform::Screenshot::RenderWorld(h.World(), std::filesystem::path(dir) / (name + ".png")));
        }
    }
    HornRush::HR_LivePanel* Panel() { return h.Get<HornRush::HR_LivePanel>("LivePanel"); }

    // Declared before the harness, so the server is up before the game and is stopped only after
    // the game is gone.
    TestSupport::NatsServer server;
    TestSupport::Harness h;
};

}  // namespace

TEST_F(LivePanelTest, QuickMatchPairsWithTheNextPlayerWaiting) {
    ServingMatchmaker matchmaker(server.Url());
    ASSERT_TRUE(matchmaker.Started());
    EXPECT_EQ(TextOf(h, "lbl_LiveRegion"), "Region: Test Valley");
    EXPECT_TRUE(Shown(h, "btn_LiveQuick"));
    EXPECT_TRUE(Shown(h, "btn_LiveFriend"));
    Picture("live_panel");

    ASSERT_TRUE(h.Tap("btn_LiveQuick"));
    ASSERT_TRUE(StatusIs("Looking for a player..."));
    EXPECT_TRUE(Shown(h, "btn_LiveCancel"));
    Picture("live_waiting");

    // The panel is already waiting, so this player is the second to come and completes the pair.
    OtherPlayer other(server.Url(), SeekMode::Quick);
    ASSERT_TRUE(other.seeker->Start());
    // The two replies may arrive in different frames, so the friend's is stored and the loop goes
    // on until both sides have one.
    ASSERT_TRUE(Until([&] {
        if (auto r = other.seeker->Poll(0); r && r->kind == PairingKind::Paired) {
            other.paired = r;
        }
        return other.paired && Panel()->Pairing().has_value();
    }));
    const PairingReply& mine = *Panel()->Pairing();
    EXPECT_EQ(mine.room, other.paired->room);
    // Exactly one side is blue: if the panel's reply says blue, the friend's says red.
    EXPECT_NE(mine.blue, other.paired->blue);
    EXPECT_EQ(mine.other.publicKey, other.seeker->Request().player.publicKey);
    EXPECT_EQ(other.paired->other.name, HornRush::PlayerProfile::PlayerName());
    EXPECT_EQ(TextOf(h, "lbl_LiveStatus"),
              std::string("Paired with Far Friend! You play ") + (mine.blue ? "blue" : "red") + ".");
}

TEST_F(LivePanelTest, FriendRoomShowsItsCodeAndPairsTheFriendWhoTypesIt) {
    ServingMatchmaker matchmaker(server.Url());
    ASSERT_TRUE(matchmaker.Started());
    ASSERT_TRUE(h.Tap("btn_LiveFriend"));
    h.Frames(1);
    ASSERT_TRUE(Shown(h, "btn_LiveCreate"));
    Picture("live_friend");

    // A typed code of the wrong form is refused before anything is sent; an unknown one by the matchmaker.
    auto* input = h.Get<Platform::TextInput>("input_LiveCode");
    ASSERT_NE(input, nullptr);
    input->SetValue("ab1");
    ASSERT_TRUE(h.Tap("btn_LiveJoin"));
    // Checked right after the tap, without waiting, because the three characters of "ab1" are
    // refused on the spot.
    EXPECT_EQ(TextOf(h, "lbl_LiveStatus"), "A room code has 6 letters and digits");
    // Six letters once the dashes are left out, so the form is accepted and the refusal has to
    // come over the network.
    input->SetValue("zz-zz-zz");
    ASSERT_TRUE(h.Tap("btn_LiveJoin"));
    ASSERT_TRUE(StatusIs("No room has this code"));
    EXPECT_TRUE(Shown(h, "btn_LiveQuick"));

    // The refusal led back to the first buttons, so the friend page has to be opened again.
    ASSERT_TRUE(h.Tap("btn_LiveFriend"));
    h.Frames(1);
    ASSERT_TRUE(h.Tap("btn_LiveCreate"));
    ASSERT_TRUE(StatusIs("Read this code to your friend:"));
    // The code differs from run to run, so only its form is checked before the friend uses it.
    const std::string code = TextOf(h, "lbl_LiveCode");
    EXPECT_TRUE(LiveText::IsRoomCode(code)) << code;
    EXPECT_TRUE(Shown(h, "lbl_LiveCode"));
    Picture("live_code");

    OtherPlayer other(server.Url(), SeekMode::JoinRoom, code);
    ASSERT_TRUE(other.seeker->Start());
    ASSERT_TRUE(Until([&] {
        if (auto r = other.seeker->Poll(0); r && r->kind == PairingKind::Paired) {
            other.paired = r;
        }
        return other.paired && Panel()->Pairing().has_value();
    }));
    EXPECT_EQ(Panel()->Pairing()->room, other.paired->room);
}

TEST_F(LivePanelTest, CancelledSeekIsNeverPairedAndAMissingServerIsSaidSo) {
    ServingMatchmaker matchmaker(server.Url());
    ASSERT_TRUE(matchmaker.Started());
    ASSERT_TRUE(h.Tap("btn_LiveQuick"));
    ASSERT_TRUE(StatusIs("Looking for a player..."));
    ASSERT_TRUE(h.Tap("btn_LiveCancel"));
    h.Frames(1);
    EXPECT_TRUE(Shown(h, "btn_LiveQuick"));

    OtherPlayer other(server.Url(), SeekMode::Quick);
    ASSERT_TRUE(other.seeker->Start());
    bool paired = false;
    // Running out of time is the expected outcome, so the result is ignored and the limit is cut
    // to 1500 ms.
    Until(
        [&] {
            auto r = other.seeker->Poll(0);
            // Once true it stays true, even if a later poll returns nothing.
            paired = paired || (r && r->kind == PairingKind::Paired);
            return paired;
        },
        1500);
    EXPECT_FALSE(paired);
    EXPECT_FALSE(Panel()->Pairing().has_value());

    // The address changes while the panel is open and the next seek must already use it, so the
    // panel cannot keep the one it was opened with.
    Orlo::Core::Settings::Set("live.server",
                              "nats://127.0.0.1:" + std::to_string(TestSupport::FreeLoopbackPort()));
    ASSERT_TRUE(h.Tap("btn_LiveQuick"));
    ASSERT_TRUE(StatusIs("No live server answers. Try again later."));
    EXPECT_TRUE(Shown(h, "btn_LiveQuick"));
    Picture("live_no_server");
    ASSERT_TRUE(h.Tap("btn_LiveClose"));
    h.Frames(1);
    EXPECT_FALSE(Shown(h, "LivePanel"));
}
