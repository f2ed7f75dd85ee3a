#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace HornRush::App {

// One card-stat change of a simulation, `--set Mana CDID_2=3`: the same store key and value the
// rules screen's editor writes ("ManaCDID_2" = 3 in the game store).
struct SimOverride {
    std::string stat;    // Mana, Weight, Damage, Speed, MulForceValue or MulForceTime
    std::string cardId;  // e.g. CDID_2
    std::string value;   // as given; whole for the first four stats

    // Checks the stat, the CARD=VALUE form and the number; nullopt with a one-line reason in `error`.
    // (Whether the card exists is only known once the catalogue is loaded: see CheckCard.)
    static std::optional<SimOverride> Parse(std::string_view stat, std::string_view assignment,
                                            std::string* error);

    // Whether the catalogue holds the card; a one-line reason when not.
    bool CheckCard(std::string* error) const;
    // Writes the value through the card's setter, as the editor does.
    void Apply() const;

    // "ManaCDID_2"
    std::string StoreKey() const { return stat + cardId; }
    // "Mana CDID_2=3", as on the command line.
    std::string Describe() const { return stat + " " + cardId + "=" + value; }
};

}  // namespace HornRush::App
