// The game's own loading of what it finds in its folders, not only the readers underneath: the
// profile through every read the screens make, and the cache copies of the card catalogue, the
// avatars and the analytics settings through the game's managers. The first byte picks the file;
// the rest is its content. Any exception escaping these reads is a finding: the game does not
// catch around them, so it would end the game.
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "analytics/core/AnalyticsSettingsManager.h"
#include "framework/storage/JSONLocalStorage.h"
#include "framework/storage/LocalStorage.h"
#include "framework/util/UtilMath.h"
#include "game/battle/CardManager.h"
#include "game/shell/AvatarManager.h"
#include "game/shell/GameConfig.h"
#include "game/shell/PlayerProfile.h"

namespace {

void Write(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Profile() {
    using HornRush::PlayerProfile;
    (void)PlayerProfile::isTutorailMode();
    (void)PlayerProfile::iTutorailIndex();
    (void)PlayerProfile::isProfileInit();
    (void)PlayerProfile::PlayerName();
    (void)PlayerProfile::AvatarIndex();
    (void)PlayerProfile::Crown();
    (void)PlayerProfile::SoundFX();
    (void)PlayerProfile::Music();
    (void)PlayerProfile::last_round_result();
    (void)PlayerProfile::iTotal_Sess();
    (void)PlayerProfile::GAME_WAS_LAUNCHED();
    (void)PlayerProfile::iDaysPlayed();
    (void)PlayerProfile::iTotalTime();
    (void)PlayerProfile::iTotalRounds();
    (void)PlayerProfile::Last_Session_Date();
    (void)PlayerProfile::InstalledDate();
    (void)PlayerProfile::PlayerLevel();
    (void)PlayerProfile::Trophy();
    (void)PlayerProfile::PlayerAvatar();
    (void)PlayerProfile::AvatarImageName();
    (void)PlayerProfile::GetDay();
    // A won match adds its crowns to what is stored, as the result screen does.
    PlayerProfile::SetCrown(Orlo::Util::SaturatingAdd(PlayerProfile::Crown(), 3));
}

void Cards() {
    HornRush::CardManager::Instance()->Reload();
    (void)HornRush::CardManager::GetAllBullCards();
    (void)HornRush::CardManager::GetAllSpellCards();
    for (const auto& card : *HornRush::CardManager::AllCards()) {
        (void)card->CardId();
        (void)card->Type();
        (void)card->Mana();
        (void)card->Damage();
        (void)card->Weight();
        (void)card->Speed();
        (void)card->Force();
        (void)card->Size();
        (void)card->IsPowerCard();
        (void)card->Details();
    }
}

void Avatars() {
    HornRush::AvatarManager::Instance()->Reload();
    for (const auto& avatar : HornRush::AvatarManager::AllVisiblePlayerAvatars()) {
        (void)avatar->Name();
        (void)avatar->Image();
    }
    (void)HornRush::AvatarManager::AllVisibleAIAvatars();
}

void Analytics() {
    using Orlo::Analytics::AnalyticsSettingsManager;
    AnalyticsSettingsManager::Instance()->Reload();
    for (const char* provider : {"Amplitude", "Facebook", "Adjust"}) {
        (void)AnalyticsSettingsManager::IsProviderActive(provider);
        (void)AnalyticsSettingsManager::IsEventIncluded(provider, "round_end");
        (void)AnalyticsSettingsManager::IsEventExcluded(provider, "round_end");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view file = FuzzSupport::Text(data + 1, size - 1);
    const auto cache = Platform::Files::CacheDir();
    switch (data[0] % 4) {
        case 0:
            Write(Orlo::Core::JSONLocalStorage::FILE_ROOT_PATH() / HornRush::GameConfig::APP_NAME /
                      Orlo::Core::JSONLocalStorage::FILENAME,
                  file);
            Orlo::Core::LocalStorage::ResetInstances();
            Profile();
            Orlo::Core::LocalStorage::ResetInstances();
            break;
        case 1:
            Write(cache / "HornRush/Cards", file);
            Cards();
            break;
        case 2:
            Write(cache / "HornRush/Avatar", file);
            Avatars();
            break;
        default:
            Write(cache / "Velmora/jsons/analytics", file);
            Analytics();
            break;
    }
    return 0;
}
