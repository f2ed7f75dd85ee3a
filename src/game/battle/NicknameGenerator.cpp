/*
 * Builds a nickname from a list entry and a number. RandomNickname supplies the kept document and
 * a clock-seeded generator, then leaves the draw to RandomNicknameFrom, which can be called alone
 * with a chosen generator for a repeatable name. An unreadable list is logged and still gives a
 * name.
 */
#include "game/battle/NicknameGenerator.h"

#include <exception>
#include <vector>

#include "platform/log/Log.h"

namespace HornRush {

namespace {

constexpr int kNumberLimit = 998;  // numbers 0 to 997

// The pointers lead into the document, which must outlive them; entries that are not texts are
// skipped.
std::vector<const std::string*> Names(const Orlo::Document& nicknames) {
    std::vector<const std::string*> names;
    const Platform::Json::Value* list = nicknames.IsObject() ? nicknames.Find("Names") : nullptr;
    if (list != nullptr) {
        for (const auto& element : list->Elements()) {
            if (element.IsString()) {
                names.push_back(&element.AsString());
            }
        }
    }
    return names;
}

}  // namespace

Orlo::Document NicknameGenerator::NickNamesJson() {
    try {
        return Orlo::Util::DeSerializeJsonDocFromResource(ResourceName);
    } catch (const std::exception& error) {
        Platform::Log::WarnOnce("nicknames-unreadable",
                                "Nickname list " + ResourceName + ": " + error.what());
        return Orlo::Document();
    }
}

std::string NicknameGenerator::RandomNickname() {
    // After a failed load the document is still null, so the next call tries again.
    if (_Nicknames.IsNull()) {
        _Nicknames = NickNamesJson();
    }
    Platform::Random random = Platform::Random::FromClock();
    return RandomNicknameFrom(_Nicknames, random);
}

std::string NicknameGenerator::RandomNicknameFrom(const Orlo::Document& nicknames, Platform::Random& random) {
    const int number = random.Range(0, kNumberLimit);
    const std::vector<const std::string*> names = Names(nicknames);
    if (names.empty()) {
        Platform::Log::WarnOnce("nicknames-empty", "Nickname list " + ResourceName + " has no names");
        return "Rival" + std::to_string(number);
    }
    // The upper bound is exclusive: three names give an index from 0 to 2.
    const int index = random.Range(0, static_cast<int>(names.size()));
    return *names[static_cast<std::size_t>(index)] + std::to_string(number);
}

}  // namespace HornRush
