/*
 * Checks how one card number is overridden for a simulated match: a stat name and a CARD=VALUE
 * text are parsed and bounds-checked, then written to the local store, from which the card's
 * lookups pick the number up. Parse judges the text alone, CheckCard asks whether the card exists,
 * and Apply does the writing, so a successful parse says nothing yet about the card. What Apply
 * writes shows at once, even through a store handle taken earlier.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SimOverride.h"
#include "framework/storage/LocalStorage.h"
#include "game/battle/CardManager.h"

namespace HornRush::App {
namespace {

TEST(SimOverride, ParsesWhatTheEditorCanWrite) {
    struct Case {
        const char* stat;
        const char* assignment;
        bool ok;
        const char* reason;  // part of the message when refused
    };
    // 99999999999 does not fit an int and is refused as not being a whole number, while 2147483647
    // fits and is refused by the range. Zero is refused for MulForceValue although it lies between
    // the bounds.
    const std::vector<Case> cases = {
        {"Mana", "CDID_2=3", true, ""},
        {"Damage", "CDID_5=-2", true, ""},  // the editor has no bounds
        {"Speed", "CDID_1=0", true, ""},
        {"MulForceTime", "CDID_6=2.5", true, ""},
        {"MulForceValue", "CDID_6=-1", true, ""},
        {"Force", "CDID_1=3", false, "unknown stat"},  // no override key for it
        {"mana", "CDID_1=3", false, "unknown stat"},
        {"Mana", "CDID_1", false, "CARD=VALUE"},
        {"Mana", "=3", false, "CARD=VALUE"},
        {"Mana", "CDID_1=", false, "CARD=VALUE"},
        {"Mana", "CDID_1=2.5", false, "whole number"},
        {"Mana", "CDID_1=3x", false, "whole number"},
        {"Mana", "CDID_1=99999999999", false, "whole number"},
        {"Weight", "CDID_1=0", false, "Weight must be from 1 to 9999"},
        {"MulForceValue", "CDID_6=0", false, "MulForceValue must be from -100 to 100, not 0"},
        // Bounded like the editor, so no sum of a match or of the report can overflow.
        {"Mana", "CDID_1=9999", true, ""},
        {"Mana", "CDID_1=10000", false, "Mana must be from -9999 to 9999"},
        {"Damage", "CDID_5=2147483647", false, "Damage must be from -9999 to 9999"},
        {"Speed", "CDID_5=-10000", false, "Speed must be from"},
        {"Weight", "CDID_5=9999", true, ""},
        {"MulForceValue", "CDID_6=1e30", false, "from -100 to 100"},
        {"MulForceTime", "CDID_6=-1", false, "MulForceTime must be from 0 to 600"},
        {"MulForceTime", "CDID_6=600", true, ""},
        {"MulForceTime", "CDID_6=nan", false, "takes a number"},
        {"MulForceTime", "CDID_6=fast", false, "takes a number"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto parsed = SimOverride::Parse(c.stat, c.assignment, &error);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.stat << " " << c.assignment;
        if (!c.ok) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    // A caller that does not want the message may pass null. The store key is the stat name
    // followed directly by the card id.
    const auto mana = SimOverride::Parse("Mana", "CDID_2=3", nullptr);
    ASSERT_TRUE(mana);
    EXPECT_EQ(mana->StoreKey(), "ManaCDID_2");
    EXPECT_EQ(mana->Describe(), "Mana CDID_2=3");
}

TEST(SimOverride, WritesTheEditorsStoreKeys) {
    const auto store = Orlo::Core::LocalStorage::GetLocalStorage("Horn Rush");
    // Must be read before Apply: afterwards the lookup gives 7, and the check below could no
    // longer show that 7 differs from the packaged number.
    const int packagedMana = CardManager::GetCardById("CDID_2")->Mana();
    for (const auto& [stat, assignment] : std::vector<std::pair<const char*, const char*>>{
             {"Mana", "CDID_2=7"}, {"Weight", "CDID_3=41"}, {"MulForceTime", "CDID_6=1.5"}}) {
        // The optional is dereferenced unchecked, so each pair here has to be one that Parse
        // accepts.
        SimOverride::Parse(stat, assignment, nullptr)->Apply();
    }
    EXPECT_EQ(store->GetInt("ManaCDID_2"), 7);
    EXPECT_EQ(CardManager::GetCardById("CDID_2")->Mana(), 7);
    EXPECT_EQ(CardManager::GetCardById("CDID_3")->Weight(), 41);
    EXPECT_FLOAT_EQ(CardManager::GetCardById("CDID_6")->MulForceTime(), 1.5f);
    // Only that card: the others keep their packaged numbers.
    EXPECT_FALSE(store->HasKey("ManaCDID_1"));
    EXPECT_NE(packagedMana, 7);

    std::string error;
    EXPECT_TRUE(SimOverride::Parse("Mana", "CDID_2=3", nullptr)->CheckCard(&error));
    // CDID_22 has the right form, so Parse takes it; it is CheckCard that finds there is no such
    // card.
    EXPECT_FALSE(SimOverride::Parse("Mana", "CDID_22=3", nullptr)->CheckCard(&error));
    EXPECT_NE(error.find("no card 'CDID_22'"), std::string::npos);
}

}  // namespace
}  // namespace HornRush::App
