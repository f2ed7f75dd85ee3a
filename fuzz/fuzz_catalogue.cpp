// A catalogue document as the game may find it in its cache folder (a cache copy overrides the
// packaged resource): cards, avatars, analytics settings or a product's event catalogue. The
// first byte picks which one; the rest is the file. Loading never crashes, and every typed read
// of every item either answers or raises the model's own error.
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "FuzzSupport.h"
#include "analytics/core/AnalyticsConfigModel.h"
#include "analytics/core/AnalyticsSettingsManager.h"
#include "framework/core/ModelError.h"
#include "framework/storage/LocalStorage.h"
#include "framework/storage/StorageConversionError.h"
#include "framework/util/Util.h"
#include "game/battle/CardManager.h"
#include "game/shell/AvatarManager.h"

namespace {

// A typed getter may refuse a value of the wrong kind; that is its documented answer.
void Attempt(const std::function<void()>& read) {
    // Just the two refusals caught below end quietly here. Any other exception type leaves through
    // the fuzz entry point and ends the run as a finding.
    try {
        read();
    } catch (const Orlo::Core::ModelError&) {
    } catch (const Orlo::Core::StorageConversionError&) {
    }
}

// Replaces the file at this name under the scratch cache folder. Names may contain folders, such
// as "Velmora/jsons/analytics", so the parent is created first. Truncating keeps the tail of a
// longer earlier input out of a shorter one, and the stream closes on return, so the bytes are on
// file before the caller starts loading.
void WriteCacheCopy(const std::string& name, std::string_view bytes) {
    const auto file = Platform::Files::CacheDir() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Needs the cache copy written first. The reload and the fetch of the list run outside Attempt, so
// even a ModelError raised there ends the run; a refusal is accepted from single reads only.
void Cards() {
    auto manager = HornRush::CardManager::Instance();
    manager->Reload();
    const auto all = HornRush::CardManager::AllCards();
    HR_FUZZ_CHECK(all != nullptr);
    for (const auto& card : *all) {
        // One Attempt per getter, so a card that refuses one field still has its remaining fields
        // read.
        Attempt([&] { (void)card->CardId(); });
        Attempt([&] { (void)card->Type(); });
        Attempt([&] { (void)card->SkeletonData(); });
        Attempt([&] { (void)card->ImageGlow(); });
        Attempt([&] { (void)card->BullFullImage(); });
        Attempt([&] { (void)card->Details(); });
        Attempt([&] { (void)card->Mana(); });
        Attempt([&] { (void)card->Weight(); });
        Attempt([&] { (void)card->Damage(); });
        Attempt([&] { (void)card->Speed(); });
        Attempt([&] { (void)card->Force(); });
        Attempt([&] { (void)card->Size(); });
        Attempt([&] { (void)card->IsPowerCard(); });
        Attempt([&] { (void)card->MulForceValue(); });
        Attempt([&] { (void)card->MulForceTime(); });
        Attempt([&] { (void)card->DeathPrefix(true); });
        Attempt([&] { (void)card->Run1Prefix(false); });
    }
    // The input decides whether this card exists, so the result is dropped and either outcome
    // passes.
    Attempt([] { (void)HornRush::CardManager::GetCardById("CDID_1"); });
    Attempt([] { (void)HornRush::CardManager::GetAllBullCards(); });
    Attempt([] { (void)HornRush::CardManager::GetAllSpellCards(); });
}

// As with the cards, reloading and listing must not raise, while single getters and the filtered
// lists below may refuse.
void Avatars() {
    HornRush::AvatarManager::Instance()->Reload();
    for (const auto& avatar : HornRush::AvatarManager::AllAvatars()) {
        Attempt([&] { (void)avatar->SortOrder(); });
        Attempt([&] { (void)avatar->AvatarId(); });
        Attempt([&] { (void)avatar->Name(); });
        Attempt([&] { (void)avatar->Image(); });
        Attempt([&] { (void)avatar->IsVisible(); });
        Attempt([&] { (void)avatar->IsAi(); });
    }
    Attempt([] { (void)HornRush::AvatarManager::AllVisibleAvatars(); });
    Attempt([] { (void)HornRush::AvatarManager::AllVisiblePlayerAvatars(); });
    Attempt([] { (void)HornRush::AvatarManager::AllVisibleAIAvatars(); });
}

void AnalyticsSettings() {
    using Orlo::Analytics::AnalyticsSettingsManager;
    AnalyticsSettingsManager::Instance()->Reload();
    // These names are fixed while the file varies, so a provider asked about here may well be
    // absent from the settings just loaded.
    for (const char* provider : {"Amplitude", "Facebook", "Adjust", ""}) {
        Attempt([&] { (void)AnalyticsSettingsManager::IsProviderActive(provider); });
        Attempt([&] { (void)AnalyticsSettingsManager::ProviderExists(provider); });
        Attempt([&] { (void)AnalyticsSettingsManager::IsEventExcluded(provider, "round_end"); });
        Attempt([&] { (void)AnalyticsSettingsManager::IsEventIncluded(provider, "round_end", "g1"); });
        Attempt([&] { (void)AnalyticsSettingsManager::IsEventIncluded(provider, "round_end"); });
        Attempt([&] {
            // A provider without a setting skips the walk. The whole walk shares one Attempt, so
            // the first refusal ends it for this provider.
            if (auto setting = AnalyticsSettingsManager::SettingOf(provider)) {
                (void)setting->ExcludeEvents();
                for (const auto& group : setting->GroupList()) {
                    (void)group->Id();
                    (void)group->IncludeEvents();
                }
            }
        });
    }
}

// Works without a manager: the document is loaded directly and a new model is built from it for
// each input. Loading and construction are outside Attempt, so neither may raise.
void EventCatalogue() {
    using Orlo::Analytics::AnalyticsEditor::AnalyticsConfigModel;
    auto document = Orlo::Util::DeSerializeJsonDocFromCacheOrResource("Velmora/Events");
    if (document.IsNull()) {
        return;
    }
    // Every parameter has a value, so the lookup by code runs through the whole list.
    AnalyticsConfigModel model(
        document, [](const std::string&, const std::string& name) { return Orlo::Core::ParamValue(name); },
        "Velmora", "vlm");
    Attempt([&] { (void)model.Providers(); });
    // The outer Attempt covers AllParameters() itself refusing. The inner ones keep one bad
    // parameter from ending the loop.
    Attempt([&] {
        for (const auto& parameter : model.AllParameters()) {
            Attempt([&] { (void)parameter->Name(); });
            Attempt([&] { (void)parameter->IsCustom(); });
            Attempt([&] { (void)parameter->ToString(); });
        }
    });
    Attempt([&] {
        for (const auto& event : model.AllEvents()) {
            Attempt([&] { (void)event->Providers(); });
            Attempt([&] { (void)event->UserParameters(); });
            Attempt([&] { (void)event->SubscribedMessage(); });
            Attempt([&] { (void)event->Token(); });
            Attempt([&] { (void)event->IsRevenue(); });
            Attempt([&] { (void)event->ToString(); });
            Attempt([&] { (void)model.GetEventParameterDict(&event->Parameters()); });
            // Looks each event up by the name it reports; a refusal from Name() itself is absorbed
            // here too.
            Attempt([&] { (void)model.FindEvent(event->Name()); });
        }
    });
}

}  // namespace

// Runs once before the first input, so the cache folder already points at the scratch folder when
// WriteCacheCopy asks for it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is nothing to choose by, and size - 1 below would wrap round to a
    // huge length.
    if (size == 0) {
        return 0;
    }
    const std::string_view file = FuzzSupport::Text(data + 1, size - 1);
    // The remainder picks the catalogue: a first byte of 65 gives 65 % 4 = 1, the avatars, and 7
    // gives 3, the event catalogue. An input of one byte writes an empty file.
    switch (data[0] % 4) {
        case 0:
            // Each case replaces its own file only, so copies written by earlier inputs for the
            // other catalogues stay in the folder.
            WriteCacheCopy("HornRush/Cards", file);
            Cards();
            break;
        case 1:
            WriteCacheCopy("HornRush/Avatar", file);
            Avatars();
            break;
        case 2:
            WriteCacheCopy("Velmora/jsons/analytics", file);
            AnalyticsSettings();
            break;
        default:
            WriteCacheCopy("Velmora/Events", file);
            EventCatalogue();
            break;
    }
    return 0;
}
