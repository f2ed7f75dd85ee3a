#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "MatchScenario.h"
#include "game/battle/CardManager.h"
#include "game/battle/HR_MatchCommands.h"
#include "platform/render/Camera.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"

using HornRush::HR_PlayerScript;
using HornRush::MatchSide;
using HornRush::PlayerProfile;

namespace {

// A live match as the live panel starts it, seen from the given side.
class LiveView {
public:
    explicit LiveView(MatchSide bottom) : h_(std::make_unique<TestSupport::Harness>(7)) {
        HornRush::InGameScene::Register();
        PlayerProfile::SetisTutorailMode(false);
        PlayerProfile::SetiTutorailIndex(2);
        PlayerProfile::isAIMode = false;
        PlayerProfile::isLiveMode = true;
        PlayerProfile::round_start_type = "new";
        HornRush::HR_MatchCommands::NextMatch().bottom = bottom;
        EXPECT_TRUE(h_->Load(HornRush::InGameScene::kName));
    }
    ~LiveView() { PlayerProfile::isLiveMode = false; }

    TestSupport::Harness& H() { return *h_; }
    HornRush::HR_InGameManager& Manager() { return *HornRush::HR_InGameManager::Instance(); }
    HR_PlayerScript& Side(MatchSide side) {
        return side == MatchSide::Blue ? *Manager().PlayerScript : *Manager().OpponentScript;
    }
    HornRush::HR_LaneScript& Lane(int id) {
        return *h_->Get<HornRush::HR_LaneScript>("Lane_" + std::to_string(id));
    }

    // Every text showing on screen reads the right way round.
    void ExpectTextsUpright(const std::string& when) {
        SCOPED_TRACE(when);
        int seen = 0;
        for (const Platform::Label* label :
             h_->Require("UI Root").GetComponentsInChildren<Platform::Label>()) {
            const Platform::Node& node = *label->GetNode();
            const Platform::Vec3 scale = node.WorldScale();
            if (!node.ActiveInHierarchy() || label->Text().empty() || scale.x == 0.0f || scale.y == 0.0f) {
                continue;
            }
            ++seen;
            EXPECT_GT(scale.x, 0.0f) << node.Name() << " \"" << label->Text() << "\"";
            EXPECT_GT(scale.y, 0.0f) << node.Name() << " \"" << label->Text() << "\"";
        }
        EXPECT_GT(seen, 10);
    }

    // What a player would see now, to <dir>/<name>.png when HR_SCENARIO_PNG_DIR names a folder.
    void Snapshot(const std::string& name) {
        const char* dir = std::getenv("HR_SCENARIO_PNG_DIR");
        if (dir != nullptr && *dir != '\0') {
            std::filesystem::create_directories(dir);
            Platform::Screenshot::RenderWorld(h_->World(), std::filesystem::path(dir) / (name + ".png"));
        }
    }

private:
    std::unique_ptr<TestSupport::Harness> h_;
};

MatchSide Other(MatchSide side) {
    return side == MatchSide::Blue ? MatchSide::Red : MatchSide::Blue;
}

bool InBottomHalf(Platform::Vec2 screen) {
    return screen.y > static_cast<float>(Platform::Camera::Main().ScreenHeight()) / 2.0f;
}

}  // namespace

// The player's own band is at the bottom, whole and upright, the other side's folded away at the
// top; a tap on a card and then on a lane at the bottom plays that card into the lane under the
// finger, and a drag does the same. Red's player sees the field turned round; blue's the usual one.
TEST(TurnedField, TheOwnSideIsAtTheBottomAndPlaysWhereTheFingerIs) {
    for (const MatchSide bottom : {MatchSide::Blue, MatchSide::Red}) {
        const bool red = bottom == MatchSide::Red;
        SCOPED_TRACE(red ? "red at the bottom" : "blue at the bottom");
        LiveView v(bottom);
        ASSERT_TRUE(v.H().Until([&] { return v.Side(bottom).isUpdateUI; }, 10.0));
        HR_PlayerScript& own = v.Side(bottom);
        HR_PlayerScript& other = v.Side(Other(bottom));

        EXPECT_LT(own.GetNode()->WorldPosition().y, 0.0f);
        EXPECT_GT(other.GetNode()->WorldPosition().y, 0.0f);
        EXPECT_EQ(own.m_DeckCards->LocalScale(), Platform::Vec3::One());
        EXPECT_EQ(other.m_DeckCards->LocalScale(), Platform::Vec3::Zero());
        EXPECT_GT(own.lbl_PlayerName->GetNode()->WorldScale().y, 0.0f);
        // The lanes run from the own end at the bottom; lane 1 is on the left only for blue.
        EXPECT_EQ(v.Lane(1).GetNode()->WorldPosition().x > 0.0f, red);
        v.ExpectTextsUpright("playing");

        struct Play {
            int lane;
            bool drag;
        };
        for (const Play play : {Play{2, false}, Play{4, true}}) {
            SCOPED_TRACE("lane " + std::to_string(play.lane) + (play.drag ? " by drag" : " by taps"));
            Scenario::Match::FillMana(own);
            HornRush::HR_SlotScript* slot = own.listSlots.front();
            slot->SetSlot(HornRush::CardManager::GetCardById("CDID_2"), own.isBlueTeam);
            HornRush::HR_LaneScript& lane = v.Lane(play.lane);
            const Platform::Vec2 target =
                v.H().ScreenPointOf(*own.listLanes[static_cast<std::size_t>(play.lane - 1)]);
            ASSERT_TRUE(InBottomHalf(target));
            ASSERT_TRUE(InBottomHalf(v.H().ScreenPointOf(*slot->GetNode())));
            const std::size_t before = lane.listOfBullInLane.size();
            if (play.drag) {
                v.H().DragScreen(v.H().ScreenPointOf(*slot->GetNode()), target);
                v.H().FinishGestures();
            } else {
                v.H().TapScreen(v.H().ScreenPointOf(*slot->GetNode()));
                v.H().TapScreen(target);
            }
            v.H().Frames(3);
            ASSERT_EQ(lane.listOfBullInLane.size(), before + 1);
            const HR_BullScript* bull = lane.listOfBullInLane.back().Get();
            ASSERT_NE(bull, nullptr);
            EXPECT_EQ(bull->isBlueTeam, own.isBlueTeam);
            EXPECT_LT(bull->GetNode()->WorldPosition().y, 0.0f) << "the bull starts at the bottom";
        }

        // Hits on either end and the "No space!" pill read upright too.
        v.Lane(3).PlayDamageTextAnim(true, 5);
        v.Lane(3).PlayDamageTextAnim(false, 4);
        v.Lane(3).ShowNoMoreSpace(!own.isBlueTeam);
        v.H().Seconds(0.2);
        v.ExpectTextsUpright("hits");
        v.Snapshot(std::string("live_view_") + (red ? "red" : "blue"));

        // The end banners: this player's own result at the bottom, both upright.
        v.Manager().iTimerValues = 1;
        ASSERT_TRUE(v.H().Until([&] { return v.Manager().isGameOver; }, 10.0));
        v.H().Seconds(1.0);
        const Platform::Label* ownBanner =
            red ? v.Manager().lbl_OppGameStatusText : v.Manager().lbl_YourGameStatusText;
        EXPECT_LT(ownBanner->GetNode()->WorldPosition().y, 0.0f);
        EXPECT_NEAR(ownBanner->GetNode()->WorldPosition().x, 0.0f, 1.0f);
        v.ExpectTextsUpright("end banners");
        v.Snapshot(std::string("live_view_end_") + (red ? "red" : "blue"));
    }
}
