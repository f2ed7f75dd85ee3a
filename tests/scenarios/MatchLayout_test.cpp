#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MatchScenario.h"
#include "game/shell/PlayerProfile.h"
#include "platform/input/TouchCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIRoot.h"

using HornRush::PlayerProfile;
using Scenario::Match;
using Scenario::Mode;

namespace {

std::string SpriteOf(const Platform::Node* node) {
    const auto* sprite = node != nullptr ? node->GetComponent<Platform::Sprite>() : nullptr;
    return sprite != nullptr ? sprite->SpriteName() : std::string();
}

// A widget's box in world units (its size about the node, scaled as drawn).
struct Box {
    float left, right, bottom, top;
};
Box BoxOf(const Platform::Widget& widget) {
    const Platform::Node& node = *widget.GetNode();
    const Platform::Vec3 at = node.WorldPosition();
    const Platform::Vec3 scale = node.WorldScale();
    const float halfW = widget.Width() * std::fabs(scale.x) / 2.0f;
    const float halfH = widget.Height() * std::fabs(scale.y) / 2.0f;
    return {at.x - halfW, at.x + halfW, at.y - halfH, at.y + halfH};
}

}  // namespace

// Against the computer the player is named from the profile and the opponent from the versus
// screen; the top side takes the red layout (hand, mana and next card folded away, mirrored).
TEST(MatchLayout, VersusComputerNamesAndRedLayout) {
    TestSupport::Harness probe;  // a store for the profile before the match
    PlayerProfile::SetPlayerName("Rosa");
    PlayerProfile::SetAvatarIndex(4);
    PlayerProfile::OppPlayerName = "Thunder12";
    PlayerProfile::OppAvatarImageName = "UserIcon_6";
    Match m(Mode::VsBot);
    ASSERT_TRUE(m.UntilPlaying());
    EXPECT_EQ(m.Blue().lbl_PlayerName->Text(), "Rosa");
    EXPECT_EQ(SpriteOf(m.Blue().m_PlayerIcon), "UserIcon_4");
    EXPECT_EQ(m.Red().lbl_PlayerName->Text(), "Thunder12");
    EXPECT_EQ(SpriteOf(m.Red().m_PlayerIcon), "UserIcon_6");
    EXPECT_FLOAT_EQ(m.Red().m_PlayerIcon->GetComponent<Platform::Sprite>()->Height(), 100.0f);

    auto& red = m.Red();
    EXPECT_TRUE(red.isAI);
    EXPECT_EQ(red.m_ManaBg->LocalScale(), Platform::Vec3::Zero());
    EXPECT_EQ(red.m_NextCardSlot->LocalScale(), Platform::Vec3::Zero());
    EXPECT_EQ(red.m_DeckCards->LocalScale(), Platform::Vec3::Zero());
    EXPECT_FLOAT_EQ(red.m_Opp_Container->LocalPosition().y, -320.0f);
    EXPECT_EQ(red.GetNode()->LocalScale(), Platform::Vec3(-1.0f, 1.0f, 1.0f));
    EXPECT_EQ(red.lbl_PlayerName->GetNode()->LocalScale(), Platform::Vec3(-1.0f, 1.0f, 1.0f));
    // The name reads upright at the top of the screen.
    EXPECT_GT(red.lbl_PlayerName->GetNode()->WorldPosition().y, 500.0f);
    EXPECT_GT(red.lbl_PlayerName->GetNode()->WorldScale().x, 0.0f);
    EXPECT_GT(red.lbl_PlayerName->GetNode()->WorldScale().y, 0.0f);
    // Every text left showing on the red band reads the right way round, not mirrored.
    for (const Platform::Label* label : red.GetNode()->GetComponentsInChildren<Platform::Label>(true)) {
        const Platform::Vec3 scale = label->GetNode()->WorldScale();
        if (scale.x != 0.0f || scale.y != 0.0f) {
            EXPECT_GT(scale.x, 0.0f) << label->GetNode()->Name();
            EXPECT_GT(scale.y, 0.0f) << label->GetNode()->Name();
        }
    }
    // The computer's lane targets take no touches.
    for (Platform::Node* target : red.listLanes) {
        EXPECT_FALSE(target->GetComponent<Platform::TouchCollider>()->Enabled());
    }
    PlayerProfile::OppPlayerName.reset();
    PlayerProfile::OppAvatarImageName.reset();
}

// Red's band takes its layout with the scene, before the match starts, in every mode.
TEST(MatchLayout, RedBandIsLaidOutFromTheFirstFrame) {
    for (const Mode mode : {Mode::VsBot, Mode::VsPlayer}) {
        SCOPED_TRACE(mode == Mode::VsPlayer ? "two players" : "computer");
        Match m(mode);  // loaded, not a frame run: the match has not started
        const bool computer = mode == Mode::VsBot;
        EXPECT_EQ(m.Red().GetNode()->LocalScale(),
                  computer ? Platform::Vec3(-1.0f, 1.0f, 1.0f) : Platform::Vec3(-1.0f, -1.0f, 1.0f));
        EXPECT_EQ(m.Red().m_DeckCards->LocalScale(),
                  computer ? Platform::Vec3::Zero() : Platform::Vec3::One());
        // Upright for the computer, read from the top by a second person.
        EXPECT_EQ(m.Red().lbl_PlayerName->GetNode()->WorldScale().y > 0.0f, computer);
    }
}

// Two players on one device: "Player 1" and "Player 2", the red band kept whole and turned round.
TEST(MatchLayout, TwoPlayersKeepBothBands) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    EXPECT_EQ(m.Blue().lbl_PlayerName->Text(), "Player 1");
    EXPECT_EQ(m.Red().lbl_PlayerName->Text(), "Player 2");
    EXPECT_FALSE(m.Red().isAI);
    EXPECT_EQ(m.Red().GetNode()->LocalScale(), Platform::Vec3(-1.0f, -1.0f, 1.0f));
    EXPECT_EQ(m.Red().m_DeckCards->LocalScale(), Platform::Vec3::One());
    EXPECT_TRUE(m.Red().listLanes.front()->GetComponent<Platform::TouchCollider>()->Enabled());
    // The avatars are drawn from the player avatars.
    EXPECT_EQ(SpriteOf(m.Red().m_PlayerIcon).rfind("UserIcon_", 0), 0u);
}

// Against the computer, 2 s after the count-down the player's lane targets reach up the whole lane.
TEST(MatchLayout, PlayerLaneTargetsGrowAgainstTheComputer) {
    Match m(Mode::VsBot);
    ASSERT_TRUE(m.UntilPlaying());
    auto* collider = m.Blue().listLanes.front()->GetComponent<Platform::TouchCollider>();
    EXPECT_EQ(collider->Size(), Platform::Vec2(108.0f, 330.0f));
    m.H().Seconds(2.1);
    EXPECT_FALSE(collider->AutoResize());
    EXPECT_EQ(collider->Size(), Platform::Vec2(108.0f, 660.0f));
    EXPECT_EQ(collider->Center(), Platform::Vec2(0.0f, 165.0f));
}

// A hit flashes the avatar red; it turns white again 0.4 s after the last hit.
TEST(MatchLayout, AvatarFlashesOnHits) {
    Match m(Mode::VsPlayer);
    ASSERT_TRUE(m.UntilPlaying());
    Platform::Node* icon = m.Blue().m_PlayerIcon;
    m.Manager().ReduceHealthBarFor(true, 2.0f);
    m.H().Seconds(0.3);
    EXPECT_NEAR(icon->Tint().g, 0.3f, 0.05f);
    // A second hit 0.3 s after the first: still red 0.35 s after it, white 0.3 s after that.
    m.Manager().ReduceHealthBarFor(true, 2.0f);
    m.H().Seconds(0.35);
    EXPECT_NEAR(icon->Tint().g, 0.3f, 0.05f);
    m.H().Seconds(0.4);
    EXPECT_EQ(icon->Tint(), Platform::Color::White());
}

// The end banners land in their own player's half: blue's at the bottom, red's at the top, read
// from the top (turned round) only when a second person sits there.
TEST(MatchLayout, EndBannersLandInTheirOwnHalf) {
    for (const Mode mode : {Mode::VsPlayer, Mode::VsBot}) {
        SCOPED_TRACE(mode == Mode::VsPlayer ? "two players" : "computer");
        Match m(mode);
        ASSERT_TRUE(m.UntilPlaying());
        auto& manager = m.Manager();
        manager.iTimerValues = 1;
        ASSERT_TRUE(m.H().Until([&] { return manager.isGameOver; }, 10.0));
        m.H().Seconds(1.0);  // "Time's Up" has slid in
        const Platform::Node* blue = manager.lbl_YourGameStatusText->GetNode();
        const Platform::Node* red = manager.lbl_OppGameStatusText->GetNode();
        EXPECT_LT(blue->WorldPosition().y, 0.0f);
        EXPECT_GT(red->WorldPosition().y, 0.0f);
        EXPECT_NEAR(red->WorldPosition().x, 0.0f, 1.0f);
        const float redScaleY = red->WorldScale().y;
        EXPECT_EQ(redScaleY < 0.0f, mode == Mode::VsPlayer);
        m.Snapshot(std::string("end_banners_") + (mode == Mode::VsPlayer ? "2p" : "bot"));
    }
}

// Blue's hit numbers on red's end are turned round only for a second person playing red.
TEST(MatchLayout, HitNumbersOnRedsEndFaceWhoeverSitsThere) {
    for (const Mode mode : {Mode::VsPlayer, Mode::VsBot}) {
        SCOPED_TRACE(mode == Mode::VsPlayer ? "two players" : "computer");
        Match m(mode);
        ASSERT_TRUE(m.UntilPlaying());
        m.Lane(1).PlayDamageTextAnim(true, 5);
        m.H().Seconds(0.1);
        const Platform::Label* hit = nullptr;
        for (const Platform::Label* label : m.Lane(1).GetNode()->GetComponentsInChildren<Platform::Label>()) {
            hit = label->Text() == "- 5" ? label : hit;
        }
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetNode()->WorldScale().y < 0.0f, mode == Mode::VsPlayer);
    }
}

// A phone taller than 9:16 (most of them) must still show the whole field width: both crown
// columns, the next card and the outer lanes. The zoom then runs between heights that keep it, and
// a window that changes shape takes the view with it.
TEST(MatchLayout, TheWholeWidthStaysOnATallPhoneThroughTheZoom) {
    for (const Mode mode : {Mode::VsBot, Mode::VsPlayer}) {
        SCOPED_TRACE(mode == Mode::VsBot ? "vs bot" : "2 players");
        Platform::Camera::Main().SetScreenSize(1080, 2340);
        Match m(mode);
        // The sides are scaled down on this shape; what lies beneath their bands stays full width.
        const HornRush::HR_InGameManager& manager = m.Manager();
        ASSERT_FALSE(manager.listBandSideFills.empty());
        for (const Platform::Node* fill : manager.listBandSideFills) {
            const Platform::Node* container = fill->Parent();
            while (container != nullptr && container != manager.m_My_Container &&
                   container != manager.m_Opp_Container) {
                container = container->Parent();
            }
            ASSERT_NE(container, nullptr) << fill->Name();
            EXPECT_NEAR(fill->LocalScale().x * container->LocalScale().x, 1.0f, 1e-4f) << fill->Name();
            EXPECT_TRUE(fill->ActiveSelf()) << fill->Name();
        }
        ASSERT_TRUE(m.UntilPlaying());
        m.H().Seconds(2.0);  // the zoom has settled
        EXPECT_GE(Platform::Camera::Main().VisibleSize().x, 719.0f);
        EXPECT_FLOAT_EQ(m.Manager().m_UIRoot->VirtualHeight(), 1560.0f);

        Platform::Camera::Main().SetScreenSize(720, 1280);
        m.H().Frames(2);
        EXPECT_FLOAT_EQ(m.Manager().m_UIRoot->VirtualHeight(), 1280.0f);
    }
}

// Texts and bars sit inside what holds them: a two-digit mana count inside its drop, "No space!"
// inside its pill right of the sign, red's crowns, percentage and health bar above the gold rim of
// the strip behind them.
TEST(MatchLayout, TextsAndBarsStayInsideWhatHoldsThem) {
    Match m(Mode::VsBot);
    ASSERT_TRUE(m.UntilPlaying());
    // A moment before full: the next frames fill the bar and show the count.
    m.Blue().fCurrentFillMana = m.Blue().fTimeToFillFullMana - 0.01f;
    m.Blue().fManaFillStopeBy = 0.0f;
    m.Lane(3).ShowNoMoreSpace(true);
    m.H().Seconds(0.5);  // the pill has faded in
    ASSERT_EQ(m.Blue().lbl_ManaCount->Text(), "10");
    m.Snapshot("texts_inside_their_holders");

    auto spriteOf = [](const Platform::Node* node) { return node->GetComponent<Platform::Sprite>(); };
    const Platform::Sprite* drop = spriteOf(m.Blue().lbl_ManaCount->GetNode()->Parent());
    const Platform::Sprite* pill = spriteOf(m.Lane(3).m_NoMoreSpaceBg);
    const Platform::Sprite* strip = spriteOf(&m.H().Require("InfoStrip"));
    ASSERT_NE(drop, nullptr);
    ASSERT_NE(pill, nullptr);
    ASSERT_NE(strip, nullptr);
    const float sign = pill->Width() * 43.0f / 190.0f;  // the no-entry sign at the pill's left
    const float rim = 6.0f;                             // the strip's gold rim at its lower end

    struct Case {
        const char* what;
        const Platform::Widget* inner;
        const Platform::Widget* outer;
        Box insets;  // kept clear inside the outer box
    };
    const std::vector<Case> cases = {
        {"mana 10", m.Blue().lbl_ManaCount, drop, {4.0f, 4.0f, 0.0f, 0.0f}},
        {"no space",
         pill->GetNode()->GetComponentInChildren<Platform::Label>(),
         pill,
         {sign, 6.0f, 0.0f, 0.0f}},
        {"red crowns", m.Red().lbl_CrownCount, strip, {0.0f, 0.0f, rim, 0.0f}},
        {"red percentage", m.Red().lbl_HealthCount, strip, {0.0f, 0.0f, rim, 0.0f}},
        {"red health bar",
         m.Red().healthBar->GetNode()->GetComponent<Platform::Sprite>(),
         strip,
         {0.0f, 0.0f, rim, 0.0f}},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.inner, nullptr) << c.what;
        const Box in = BoxOf(*c.inner);
        const Box out = BoxOf(*c.outer);
        EXPECT_GE(in.left, out.left + c.insets.left) << c.what;
        EXPECT_LE(in.right, out.right - c.insets.right) << c.what;
        EXPECT_GE(in.bottom, out.bottom + c.insets.bottom) << c.what;
        EXPECT_LE(in.top, out.top - c.insets.top) << c.what;
    }
}
