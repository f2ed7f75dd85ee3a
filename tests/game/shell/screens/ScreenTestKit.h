#pragma once

// What the screens' tests share: the game's scenes registered, a profile in a chosen state, the
// reports the tracker hands on, and the sounds the effect pool plays.

#include <string>
#include <vector>

#include "analytics/core/GameAnalyticEvents.h"
#include "framework/core/ParamDict.h"
#include "framework/storage/LocalStorage.h"
#include "game/battle/InGameScene.h"
#include "game/shell/MyGameManager.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/SplashScene.h"
#include "game/shell/screens/ScreenKit.h"
#include "game/shell/screens/ScreenScenes.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Node.h"
#include "platform/ui/Label.h"
#include "support/Harness.h"

namespace ScreenTests {

// The game's scenes registered, and the stores read afresh from this test's cache folder (a test
// process may run several tests).
inline void StartFresh() {
    Orlo::Core::LocalStorage::ResetInstances();
    HornRush::SplashScene::Register();
    HornRush::InGameScene::Register();
    HornRush::ScreenScenes::RegisterAll();
}

enum class Progress { FreshInstall, AfterFirstTutorial, AfterSecondTutorial, Finished };

// The profile as the player left it; named players have accepted a name in the picker.
inline void SetProfile(Progress progress, bool named) {
    using HornRush::PlayerProfile;
    switch (progress) {
        case Progress::FreshInstall:
            PlayerProfile::SetisTutorailMode(true);
            PlayerProfile::SetiTutorailIndex(0);
            break;
        case Progress::AfterFirstTutorial:
            PlayerProfile::SetisTutorailMode(true);
            PlayerProfile::SetiTutorailIndex(1);
            break;
        case Progress::AfterSecondTutorial:
        case Progress::Finished:
            PlayerProfile::SetisTutorailMode(false);
            PlayerProfile::SetiTutorailIndex(2);
            break;
    }
    if (named) {
        PlayerProfile::SetPlayerName("Dusty");
        PlayerProfile::SetisProfileInit(true);
    }
}

// Every event the tracker hands to the analytics front, in order.
struct Report {
    std::string name;
    Orlo::Core::ParamDict parameters;
    std::string Text(const std::string& key) const {
        const Orlo::Core::ParamValue* v = parameters.Find(key);
        return v != nullptr ? Orlo::Core::ToText(*v) : std::string("<absent>");
    }
};

class Reports {
public:
    Reports() {
        All().clear();
        Velmora::Analytics::GameAnalyticEvents::OnLogEvent.Add(&Reports::Record);
    }
    ~Reports() { Velmora::Analytics::GameAnalyticEvents::OnLogEvent.Remove(&Reports::Record); }
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    static std::vector<Report>& All() {
        static std::vector<Report> reports;
        return reports;
    }
    static std::vector<Report> Named(const std::string& name) {
        std::vector<Report> found;
        for (const Report& r : All()) {
            if (r.name == name) {
                found.push_back(r);
            }
        }
        return found;
    }
    // The ui_name of every screen opening, in order.
    static std::vector<std::string> ScreensOpened() {
        std::vector<std::string> names;
        for (const Report& r : Named("ui_open")) {
            names.push_back(r.Text("ui_name"));
        }
        return names;
    }

private:
    static void Record(bool /*isGame*/, const std::string& name, Orlo::Core::ParamDict* parameters) {
        All().push_back({name, parameters != nullptr ? *parameters : Orlo::Core::ParamDict{}});
    }
};

// How many sources of the effect pool play this catalogue clip right now.
inline int Playing(HornRush::MyGameManager::Clip HornRush::MyGameManager::*clip) {
    HornRush::MyGameManager* manager = HornRush::MyGameManager::Instance();
    if (manager == nullptr || (manager->*clip) == nullptr) {
        return 0;
    }
    int n = 0;
    for (Platform::AudioSource* source : manager->m_AudioSource) {
        if (source->IsPlaying() && source->Clip() == manager->*clip) {
            ++n;
        }
    }
    return n;
}

inline bool Shown(TestSupport::Harness& h, const char* name) {
    return HornRush::ScreenKit::Shown(h.Find(name));
}

inline std::string TextOf(TestSupport::Harness& h, const char* name) {
    auto* label = h.Get<Platform::Label>(name);
    return label != nullptr ? label->Text() : std::string("<no label>");
}

// The ON / OFF caption of an audio switch button.
inline std::string StateOf(TestSupport::Harness& h, const char* button) {
    Platform::Node* state = h.Require(button).FindChild("State");
    auto* label = state != nullptr ? state->GetComponent<Platform::Label>() : nullptr;
    return label != nullptr ? label->Text() : std::string("<no state>");
}

}  // namespace ScreenTests
