/*
 * Reads the card catalogue, both as packaged and from small catalogues written for a single test,
 * and checks the overrides laid over it. A card takes its values from a JSON document, but a
 * number set through one card is kept in the game store under the field's name followed by the
 * card id. Other Card objects with that id then answer with the stored number, while the document
 * itself stays as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/ModelError.h"
#include "framework/storage/LocalStorage.h"
#include "framework/storage/StorageConversionError.h"
#include "game/battle/CardManager.h"
#include "platform/files/Files.h"
#include "platform/json/Reader.h"
#include "support/TempDir.h"

using HornRush::Card;
using HornRush::CardManager;
using Orlo::Core::LocalStorage;

namespace {

// Fetched anew at each use, so checks made after ResetInstances do not go through an instance
// obtained before it.
std::shared_ptr<LocalStorage> GameStore() {
    return LocalStorage::GetLocalStorage("Horn Rush");
}

// Serves the catalogue from a temporary resources folder (this test process only).
class CustomCatalogue {
public:
    explicit CustomCatalogue(const std::string& json) {
        std::filesystem::create_directories(dir_.Path() / "HornRush");
        // Fatal assertions cannot be used in a constructor, so a failed write is recorded here and
        // the test goes on.
        EXPECT_TRUE(Platform::Files::WriteFileAtomic(dir_.Path() / "HornRush" / "Cards.json", json));
        Platform::Files::SetResourcesRoot(dir_.Path());
    }
    // Runs before dir_ is destroyed, so the root no longer points at the folder when that goes.
    // The object therefore has to stay in scope for as long as a test reads its cards.
    ~CustomCatalogue() { Platform::Files::SetResourcesRoot({}); }

private:
    TestSupport::TempDir dir_;
};

}  // namespace

TEST(CardManager, PackagedCatalogueHoldsTheFiveBullsAndThePowerCard) {
    const auto cards = CardManager::AllCards();
    ASSERT_GE(cards->size(), 6u);
    EXPECT_EQ(CardManager::AllCards(), cards);  // the same list every time
    int previousSize = 0;
    int previousWeight = 0;
    // The start values give way to the first card: its size and weight must exceed 0 and its speed
    // must lie below 1e9.
    float previousSpeed = 1e9f;
    for (int i = 1; i <= 5; ++i) {
        const std::string id = "CDID_" + std::to_string(i);
        SCOPED_TRACE(id);
        const auto card = CardManager::GetCardById(id);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->Type(), "bull");
        EXPECT_FALSE(card->IsPowerCard());
        EXPECT_GT(card->Weight(), 0);
        EXPECT_GT(card->Force(), 0);
        EXPECT_GE(card->Mana(), 1);
        EXPECT_LE(card->Mana(), 10);
        EXPECT_GT(card->Damage(), 0);
        // From small and quick to huge and slow.
        EXPECT_GT(card->Size(), previousSize);
        EXPECT_GT(card->Weight(), previousWeight);
        // The factor 4 is the same for each card, so the order depends on force over weight alone;
        // force 10 at weight 20 gives 2.0. Both are converted before dividing, as whole-number
        // division would drop the fraction.
        const float freeSpeed = 4.0f * static_cast<float>(card->Force()) / static_cast<float>(card->Weight());
        EXPECT_LT(freeSpeed, previousSpeed);
        previousSize = card->Size();
        previousWeight = card->Weight();
        previousSpeed = freeSpeed;
        EXPECT_EQ(card->SkeletonData(), "bull" + std::to_string(i));
        EXPECT_TRUE(card->ImageGlow().has_value());
        EXPECT_TRUE(card->BullFullImage().has_value());
        EXPECT_EQ(card->DeathPrefix(true), "blue_bull" + std::to_string(i) + "_death_");
        EXPECT_EQ(card->DeathPrefix(false), "red_bull" + std::to_string(i) + "_death_");
        // The death sequence starts with frame 0 of the prefix.
        EXPECT_TRUE(Platform::Files::ResourcePath("sprites/" + *card->DeathPrefix(true) + "0", ".svg"));
        EXPECT_TRUE(Platform::Files::ResourcePath("sprites/" + *card->ImageGlow(), ".svg"));
        EXPECT_TRUE(Platform::Files::ResourcePath("HornRush/Bull_SkeletonData/red_" + *card->SkeletonData(),
                                                  ".json"));
    }
    const auto power = CardManager::GetCardById("CDID_6");
    ASSERT_NE(power, nullptr);
    EXPECT_TRUE(power->IsPowerCard());
    EXPECT_EQ(power->Type(), "spell");
    EXPECT_GT(power->MulForceValue(), 1.0f);
    EXPECT_GT(power->MulForceTime(), 0.0f);
    EXPECT_LE(power->Mana(), 10);
    EXPECT_FALSE(power->Details().value_or("").empty());
    // The two type lists must add up to the whole catalogue, so a packaged card of a third type,
    // or one listed twice, would fail here.
    EXPECT_EQ(CardManager::GetAllBullCards().size() + CardManager::GetAllSpellCards().size(), cards->size());
    // Ids compare with case, and an unknown id gives a null pointer.
    EXPECT_EQ(CardManager::GetCardById("cdid_1"), nullptr);
    EXPECT_EQ(CardManager::GetCardById("CDID_99"), nullptr);
}

TEST(CardManager, OverridesLiveInTheGameStoreAndApplyToEveryCopy) {
    const auto card = CardManager::GetCardById("CDID_2");
    ASSERT_NE(card, nullptr);
    // Taken from the document and not written out as a number, so the test keeps working when the
    // catalogue's values change.
    const std::int64_t packaged = card->GetRaw().Find("mana")->AsInt();
    EXPECT_EQ(card->Mana(), packaged);
    // Reading a value must not create an override.
    EXPECT_FALSE(GameStore()->HasKey("ManaCDID_2"));

    // A second model over its own copy of the document, as another screen might hold.
    Card copy(card->GetRaw().DeepCopy());
    card->SetMana(7);
    card->SetWeight(33);
    card->SetDamage(4);
    card->SetSpeed(9);
    EXPECT_EQ(card->Mana(), 7);
    EXPECT_EQ(copy.Mana(), 7);
    EXPECT_EQ(copy.Weight(), 33);
    EXPECT_EQ(copy.Damage(), 4);
    EXPECT_EQ(copy.Speed(), 9);
    EXPECT_EQ(card->GetRaw().Find("mana")->AsInt(), packaged);  // the document keeps its value
    EXPECT_EQ(GameStore()->GetInt("ManaCDID_2"), 7);

    const auto power = CardManager::GetCardById("CDID_6");
    // 3.5 and 2.25 have exact binary forms, so the later checks can compare floats for plain
    // equality.
    power->SetMulForceValue(3.5f);
    power->SetMulForceTime(2.25f);

    // After a restart the store still wins.
    LocalStorage::ResetInstances();
    EXPECT_EQ(CardManager::GetCardById("CDID_2")->Mana(), 7);
    // power was obtained before the reset and still has to find the stored values.
    EXPECT_EQ(power->MulForceValue(), 3.5f);
    EXPECT_EQ(power->MulForceTime(), 2.25f);
    EXPECT_EQ(GameStore()->GetFloat("MulForceValueCDID_6"), 3.5f);

    // A stored override that is not a number counts as none (a damaged or hand-edited profile must
    // not stop the match): the catalogue's number is played, while the store's own typed read
    // still refuses the value.
    GameStore()->SetString("DamageCDID_2", "lots");
    EXPECT_EQ(card->Damage(), card->GetRaw().Find("damage")->AsInt());
    EXPECT_THROW(GameStore()->GetInt("DamageCDID_2"), Orlo::Core::StorageConversionError);
}

TEST(CardManager, OverrideKeysCompareWhole) {
    // CDID_1 is the beginning of CDID_10. If keys matched by their beginning, the 9 set below
    // would also reach the second card.
    CustomCatalogue catalogue(R"({"Cards": [
        {"Id": "CDID_1", "type": "bull", "mana": 2, "weight": 10},
        {"Id": "CDID_10", "type": "bull", "mana": 3, "weight": 20}]})");
    CardManager::GetCardById("CDID_1")->SetMana(9);
    EXPECT_EQ(CardManager::GetCardById("CDID_1")->Mana(), 9);
    EXPECT_EQ(CardManager::GetCardById("CDID_10")->Mana(), 3);
    EXPECT_FALSE(GameStore()->HasKey("ManaCDID_10"));
}

TEST(CardManager, TypeListsTakeExactTypesAndIspcMustBeABoolean) {
    CustomCatalogue catalogue(R"({"Cards": [
        {"Id": "a", "type": "bull"},
        {"Id": "b", "type": "spell", "ispc": true, "mfv": 2.5, "mft": 4},
        {"Id": "c", "type": "Bull"},
        "not a card",
        {"Id": "d", "type": "trap", "ispc": 1},
        {"Id": "e", "type": "bull", "ispc": false}]})");
    const auto all = CardManager::AllCards();
    // Six entries give five cards, because the plain string is left out. The trap card counts
    // here, though neither type list holds it.
    ASSERT_EQ(all->size(), 5u);
    std::vector<std::string> bulls;
    for (const auto& card : CardManager::GetAllBullCards()) {
        bulls.push_back(card->CardId().value_or("?"));
    }
    // "Bull" with a capital is not taken as a bull, and the cards keep the order of the file.
    EXPECT_EQ(bulls, (std::vector<std::string>{"a", "e"}));
    ASSERT_EQ(CardManager::GetAllSpellCards().size(), 1u);
    EXPECT_EQ(CardManager::GetAllSpellCards()[0]->CardId(), "b");

    EXPECT_FALSE(CardManager::GetCardById("a")->IsPowerCard());  // absent: a bull card
    EXPECT_TRUE(CardManager::GetCardById("b")->IsPowerCard());
    EXPECT_EQ(CardManager::GetCardById("b")->MulForceValue(), 2.5f);
    EXPECT_EQ(CardManager::GetCardById("b")->MulForceTime(), 4.0f);
    // The number 1 is not accepted as true. The card still loads with the others, and the error
    // comes only when the flag is read.
    EXPECT_THROW(CardManager::GetCardById("d")->IsPowerCard(), Orlo::Core::InvalidCastError);
    // Absent numbers read 0, absent texts nothing.
    EXPECT_EQ(CardManager::GetCardById("a")->Force(), 0);
    EXPECT_FALSE(CardManager::GetCardById("a")->ImageGlow().has_value());
    EXPECT_FALSE(CardManager::GetCardById("a")->DeathPrefix(true).has_value());
}

TEST(CardManager, CatalogueWithoutCardsGivesAnEmptyList) {
    // The document is valid but has no Cards list, which counts as an empty catalogue and not as
    // an error.
    CustomCatalogue catalogue(R"({"Other": []})");
    EXPECT_TRUE(CardManager::AllCards()->empty());
    EXPECT_EQ(CardManager::GetCardById("CDID_1"), nullptr);
    EXPECT_TRUE(CardManager::GetAllBullCards().empty());
}

TEST(Card, TeamPrefixesReadTheBlueOrRedKey) {
    // Each key has a value of its own, so a method that reads the wrong key or swaps the teams
    // gives a visibly different text.
    const auto doc =
        Platform::Json::ParseStrict(R"({"Blue_Impact": "bi", "Red_Impact": "ri", "Blue_Run1": "b1",
        "Red_Run1": "r1", "Blue_Run2": "b2", "Red_Run2": "r2", "Blue_Push1": "bp1", "Red_Push1": "rp1",
        "Blue_Push2": "bp2", "Red_Push2": "rp2", "Blue_Death": "bd", "Red_Death": "rd"})");
    const Card card(doc);
    // In each pair the first text is the answer for true, the blue side, and the second the one
    // for false, the red side.
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> pairs = {
        {card.ImpactPrefix(true), card.ImpactPrefix(false)},
        {card.Run1Prefix(true), card.Run1Prefix(false)},
        {card.Run2Prefix(true), card.Run2Prefix(false)},
        {card.Push1Prefix(true), card.Push1Prefix(false)},
        {card.Push2Prefix(true), card.Push2Prefix(false)},
        {card.DeathPrefix(true), card.DeathPrefix(false)},
    };
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"bi", "ri"}, {"b1", "r1"}, {"b2", "r2"}, {"bp1", "rp1"}, {"bp2", "rp2"}, {"bd", "rd"}};
    // One index walks both lists, so a prefix added to pairs needs its expected texts at the same
    // position.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        EXPECT_EQ(pairs[i].first, expected[i].first);
        EXPECT_EQ(pairs[i].second, expected[i].second);
    }
}
