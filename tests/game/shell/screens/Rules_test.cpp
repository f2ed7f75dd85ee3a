#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/files/Files.h"

#include "game/battle/CardManager.h"
#include "game/battle/HR_BullScript.h"
#include "game/battle/HR_LaneScript.h"
#include "game/battle/InGameScene.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/screens/DesignerMode.h"
#include "game/shell/screens/HR_CardInfoScreen.h"
#include "game/shell/screens/HR_RuleBullCard.h"
#include "game/shell/screens/HR_RulesScript.h"
#include "game/shell/screens/ScreenTestKit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

namespace {

using HornRush::HR_RulesScript;
using HornRush::MyGameManager;
using ScreenTests::Shown;

class RulesTest : public ::testing::Test {
protected:
    void Open(bool designer) {
        HornRush::DesignerMode::SetEnabled(designer);
        ScreenTests::StartFresh();
        ScreenTests::SetProfile(ScreenTests::Progress::Finished, true);
        ASSERT_TRUE(h.Load("HR_MainMenu"));
        h.Frames(2);
        ASSERT_TRUE(h.Tap("btn_Rules"));
        h.Seconds(0.5);  // the opening tap has been heard out
        rules = h.Get<HR_RulesScript>("RulesScreen");
        ASSERT_NE(rules, nullptr);
    }
    void TearDown() override { HornRush::DesignerMode::SetEnabled(false); }
    std::string ButtonSprite(const char* name) { return h.Get<Platform::Sprite>(name)->SpriteName(); }

    TestSupport::Harness h;
    HR_RulesScript* rules = nullptr;
};

TEST_F(RulesTest, TabsSwapTheListsAndBuildEachOnlyOnce) {
    Open(false);
    const std::size_t bulls = HornRush::CardManager::GetAllBullCards().size();
    ASSERT_EQ(rules->listBulls.size(), bulls);
    EXPECT_TRUE(rules->listSpells.empty());
    struct Step {
        const char* tap;
        bool bullsShown;
    };
    for (const Step& step : {Step{"btn_RulesSpells", false}, Step{"btn_RulesBulls", true},
                             Step{"btn_RulesBulls", true}, Step{"btn_RulesSpells", false}}) {
        ASSERT_TRUE(h.Tap(step.tap));
        EXPECT_EQ(Shown(h, "bull_scrollView"), step.bullsShown);
        EXPECT_EQ(Shown(h, "spell_scrollView"), !step.bullsShown);
        EXPECT_EQ(Shown(h, "m_Bull_Arrow"), step.bullsShown);
        EXPECT_EQ(Shown(h, "m_Spell_Header"), !step.bullsShown);
        EXPECT_EQ(ButtonSprite("btn_RulesBulls"), step.bullsShown ? "Blue_Button" : "Red_Button");
        EXPECT_EQ(ButtonSprite("btn_RulesSpells"), step.bullsShown ? "Red_Button" : "Blue_Button");
    }
    EXPECT_EQ(rules->listBulls.size(), bulls);
    EXPECT_EQ(rules->listSpells.size(), HornRush::CardManager::GetAllSpellCards().size());
    // The tabs are silent; back is not.
    EXPECT_EQ(ScreenTests::Playing(&MyGameManager::ButtonTapSound), 0);
    ASSERT_TRUE(h.Tap("btn_RulesBack"));
    EXPECT_FALSE(Shown(h, "RulesScreen"));
    EXPECT_EQ(ScreenTests::Playing(&MyGameManager::ButtonTapSound), 1);
}

// Each bull row's numbers keep clear of the next column's icon, two-digit ones ("14" damage) too,
// and the last stays on the row.
TEST_F(RulesTest, EveryNumberKeepsClearOfTheNextIcon) {
    Open(false);
    if (const char* dir = std::getenv("HR_SCENARIO_PNG_DIR"); dir != nullptr && *dir != '\0') {
        Platform::Screenshot::RenderWorld(h.World(), std::filesystem::path(dir) / "rules_bulls.png");
    }
    // World x of a widget's left and right ends; a left-aligned label starts at its node.
    auto span = [](const Platform::Widget& widget, bool fromLeft) {
        const Platform::Node& node = *widget.GetNode();
        const float x = node.WorldPosition().x;
        const float width = widget.Width() * std::fabs(node.WorldScale().x);
        return fromLeft ? std::pair{x, x + width} : std::pair{x - width / 2.0f, x + width / 2.0f};
    };
    constexpr float kGap = 20.0f;
    ASSERT_FALSE(rules->listBulls.empty());
    bool twoDigits = false;
    for (HornRush::HR_RuleBullCard* row : rules->listBulls) {
        const std::vector<Platform::Label*> numbers = {row->lbl_Mana, row->lbl_Weight, row->lbl_Damage,
                                                       row->lbl_Speed};
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const float right = span(*numbers[i], true).second;
            twoDigits = twoDigits || numbers[i]->Text().size() >= 2;
            if (i + 1 < numbers.size()) {
                // The icon beside the next label, in this row's own stat group.
                const auto* ownIcon =
                    numbers[i + 1]->GetNode()->Parent()->GetComponentInChildren<Platform::Sprite>();
                ASSERT_NE(ownIcon, nullptr);
                EXPECT_LE(right + kGap, span(*ownIcon, false).first)
                    << numbers[i]->GetNode()->Name() << " " << numbers[i]->Text() << " gap "
                    << span(*ownIcon, false).first - right;
            } else {
                const auto* panel = row->GetNode()->GetComponent<Platform::Sprite>();
                EXPECT_LE(right + kGap, span(*panel, false).second) << numbers[i]->Text();
            }
        }
    }
    EXPECT_TRUE(twoDigits);  // the packaged cards have two-digit numbers to check
}

TEST_F(RulesTest, EditingButtonsAreHiddenUnlessDesigning) {
    Open(false);
    for (HornRush::HR_RuleBullCard* row : rules->listBulls) {
        EXPECT_FALSE(HornRush::ScreenKit::Shown(row->m_ManaIncButton->GetNode()));
        EXPECT_FALSE(HornRush::ScreenKit::Shown(row->m_SpeedDecButton->GetNode()));
    }
}

TEST_F(RulesTest, ADesignerChangesNumbersWithoutBoundsAndTheyStick) {
    Open(true);
    HornRush::HR_RuleBullCard* row = rules->listBulls.front();
    ASSERT_TRUE(HornRush::ScreenKit::Shown(row->m_SpeedDecButton->GetNode()));
    const auto card = row->card;
    const int speed = card->Speed();
    for (int i = 0; i < speed + 2; ++i) {
        h.TapScreen(h.ScreenPointOf(*row->m_SpeedDecButton->GetNode()));
    }
    EXPECT_EQ(card->Speed(), -2);
    EXPECT_EQ(row->lbl_Speed->Text(), "-2");
    h.TapScreen(h.ScreenPointOf(*row->m_WeightIncButton->GetNode()));
    const int weight = card->Weight();
    EXPECT_EQ(row->lbl_Weight->Text(), std::to_string(weight));
    EXPECT_EQ(ScreenTests::Playing(&MyGameManager::ButtonTapSound), 0);  // editing is silent
    // The card details panel reads the same numbers.
    ASSERT_TRUE(h.Tap("btn_RulesBack"));
    ASSERT_TRUE(h.Tap("btn_CardImage_1"));
    EXPECT_EQ(h.Get<HornRush::HR_CardInfoScreen>("CardInfoPopup")->lbl_Speed->Text(), "-2");
    // And a new process reads them from the store.
    Orlo::Core::LocalStorage::ResetInstances();
    EXPECT_EQ(HornRush::CardManager::GetCardById(card->CardId().value())->Speed(), -2);
}

// The editor refuses what `sim --set` refuses: a weight below 1 (the physics would play the bull
// with mass 1 and run it at many times its speed) and numbers past the stats' range.
TEST_F(RulesTest, ADesignerCannotStepAStatOutOfItsRange) {
    Open(true);
    HornRush::HR_RuleBullCard* row = rules->listBulls.front();
    const auto card = row->card;
    const int weight = card->Weight();
    for (int i = 0; i < weight + 3; ++i) {
        h.TapScreen(h.ScreenPointOf(*row->m_WeightDecButton->GetNode()));
    }
    EXPECT_EQ(card->Weight(), 1);
    EXPECT_EQ(row->lbl_Weight->Text(), "1");
    card->SetDamage(9999);
    h.TapScreen(h.ScreenPointOf(*row->m_DamageIncButton->GetNode()));
    EXPECT_EQ(card->Damage(), 9999);
    // A stored number already past the range (an old profile) can still be stepped back into it.
    card->SetDamage(2147483647);
    h.TapScreen(h.ScreenPointOf(*row->m_DamageIncButton->GetNode()));
    EXPECT_EQ(card->Damage(), 2147483647);
    card->SetDamage(10000);
    h.TapScreen(h.ScreenPointOf(*row->m_DamageDecButton->GetNode()));
    EXPECT_EQ(card->Damage(), 9999);
}

// A weight edited on the rules screen reaches the next bull played (its mass and its lane's sum);
// a bull already on the field keeps the numbers it was spawned with.
TEST_F(RulesTest, AnEditedWeightReachesTheNextBullOnly) {
    Open(true);
    HornRush::HR_RuleBullCard* row = rules->listBulls.front();
    const auto card = row->card;
    const int packaged = card->Weight();
    for (int i = 0; i < 3; ++i) {
        h.TapScreen(h.ScreenPointOf(*row->m_WeightIncButton->GetNode()));
    }
    ASSERT_EQ(card->Weight(), packaged + 3);

    HornRush::PlayerProfile::isAIMode = false;
    ASSERT_TRUE(h.Load(HornRush::InGameScene::kName));
    h.Seconds(5.0);  // past the versus screen and the count-down
    auto* lane = h.Get<HornRush::HR_LaneScript>("Lane_3");
    ASSERT_NE(lane, nullptr);
    const auto spawn = [&] {
        lane->AddBullInLane(HornRush::CardManager::GetCardById(card->CardId().value()), true);
        return lane->listOfBullInLane.back().Get();
    };
    HR_BullScript* edited = spawn();
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->Values().weight, packaged + 3);
    EXPECT_FLOAT_EQ(edited->rigidbody->Mass(), static_cast<float>(packaged + 3));

    h.Seconds(1.0);             // it leads the way
    card->SetWeight(packaged);  // the editor's own store write, while the bull runs
    HR_BullScript* next = spawn();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Values().weight, packaged);
    EXPECT_EQ(edited->Values().weight, packaged + 3);
    EXPECT_FLOAT_EQ(edited->rigidbody->Mass(), static_cast<float>(packaged + 3));
    // A red bull meets them: the blue chain weighs what its bulls were spawned with.
    lane->AddBullInLane(HornRush::CardManager::GetCardById(card->CardId().value()), false);
    ASSERT_TRUE(h.Until([&] { return lane->getBlueTeamTotalWeight() != 0; }, 10.0));
    const int chain = lane->getBlueTeamTotalWeight();
    EXPECT_TRUE(chain == packaged + 3 || chain == 2 * packaged + 3) << chain;
}

}  // namespace

namespace {

// A catalogue whose pictures are all missing (a cache copy overriding the packaged one): the
// numbers still show, the pictures are simply left out.
TEST(RulesWithMissingArt, NumbersShowWithoutPictures) {
    TestSupport::Harness h;
    ScreenTests::StartFresh();
    std::string cards =
        Platform::Files::ReadText(*Platform::Files::ResourcePath("HornRush/Cards", ".json")).value();
    for (const std::string prefix : {"\"card_", "\"full_"}) {
        for (std::size_t at = cards.find(prefix); at != std::string::npos; at = cards.find(prefix, at + 8)) {
            cards.replace(at, 1, "\"gone_");
        }
    }
    ASSERT_TRUE(Platform::Files::WriteFileAtomic(h.CacheDir() / "HornRush" / "Cards", cards));
    ASSERT_EQ(HornRush::CardManager::GetCardById("CDID_3")->ImageGlow().value_or("").rfind("gone_", 0), 0u);

    ScreenTests::SetProfile(ScreenTests::Progress::Finished, true);
    ASSERT_TRUE(h.Load("HR_MainMenu"));
    h.Frames(2);
    ASSERT_TRUE(h.Tap("btn_CardImage_3"));
    h.Seconds(0.6);
    auto* info = h.Get<HornRush::HR_CardInfoScreen>("CardInfoPopup");
    EXPECT_EQ(info->lbl_Mana->Text(), std::to_string(HornRush::CardManager::GetCardById("CDID_3")->Mana()));
    EXPECT_EQ(info->spr_BullFullIcon->GetComponent<Platform::Sprite>()->Width(), 0.0f);  // nothing to draw
    ASSERT_TRUE(h.Tap("btn_CardInfoClose"));
    ASSERT_TRUE(h.Tap("btn_Rules"));
    h.Frames(1);
    auto* rules = h.Get<HR_RulesScript>("RulesScreen");
    ASSERT_FALSE(rules->listBulls.empty());
    EXPECT_EQ(rules->listBulls.front()->lbl_Weight->Text(),
              std::to_string(rules->listBulls.front()->card->Weight()));
    ASSERT_TRUE(h.Tap("btn_RulesSpells"));
    EXPECT_FALSE(rules->listSpells.empty());
}

}  // namespace
