/*
 * Supplies the node templates for the game manager and the connector and hands both to an
 * initializer node in a scene. Each template is a lambda, so AddInitializer creates only the
 * initializer; the other objects appear when a template is run. The game manager template builds
 * its whole tree in one go: the music source, the manager, the effect pool and then the clips.
 */
#include "game/shell/ShellTemplates.h"

#include <string>

#include "game/shell/MyGameInitializer.h"
#include "game/shell/MyGameManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioSource.h"

namespace HornRush {

namespace {

void AssignClips(MyGameManager& m) {
    auto& audio = Platform::AudioEngine::Instance();
    m.MenuSound = audio.Clip("menu_tune");
    m.bull_Collide = audio.Clip("thud_light");
    m.bull_Collide_Heavy = audio.Clip("thud_heavy");
    m.ButtonTapSound = audio.Clip("button_click");
    m.card_Select = audio.Clip("card_select");
    m.HealthyDemageSound = audio.Clip("damage_hit");
    // The numbers differ here: field 6 takes clip 5, while fields 4 to 1 take the clip of their
    // own number.
    m.spawn_heavyBulls_6 = audio.Clip("spawn_bull_5");
    m.spawn_heavyBulls_4 = audio.Clip("spawn_bull_4");
    m.spawn_heavyBulls_3 = audio.Clip("spawn_bull_3");
    m.spawn_heavyBulls_2 = audio.Clip("spawn_bull_2");
    m.spawn_heavyBulls_1 = audio.Clip("spawn_bull_1");
    m.StartTheGameSound = audio.Clip("start_go");
    m.VectorySound = audio.Clip("win_fanfare");
    m.VictoryCheers = audio.Clip("win_cheers");
    m.LossSound = audio.Clip("loss_horn");
    m.LossCheers = audio.Clip("loss_groan");
    m.Crown_Collect = audio.Clip("crown_chime");
    m.boostPup_deploySfx = audio.Clip("power_deploy");
    m.boostPup_buffSfx = audio.Clip("power_buff");
    m.OneSecondSFX = audio.Clip("tick");
    m.Timer_buzzer = audio.Clip("timer_tick_buzz");
}

}  // namespace

NodeTemplate ShellTemplates::GameManager() {
    return [](Platform::World& world, Platform::Node* parent) {
        Platform::Node* node = parent != nullptr ? parent->AddChild(MyGameInitializer::kGameManagerName)
                                                 : world.CreateNode(MyGameInitializer::kGameManagerName);
        auto* music = node->AddComponent<Platform::AudioSource>();
        music->SetLoop(true);
        // The manager is added before its fields are filled. Running the template through
        // Instantiate holds back its Awake until the music source, the pool and the clips are in
        // place.
        auto* manager = node->AddComponent<MyGameManager>();
        manager->musicSource = music;
        // Makes the children Sfx0 to Sfx7 in order, so a source's position in m_AudioSource
        // matches the number in its name.
        for (int i = 0; i < kEffectSources; ++i) {
            Platform::Node* source = node->AddChild("Sfx" + std::to_string(i));
            auto* effect = source->AddComponent<Platform::AudioSource>();
            effect->SetVolume(MyGameManager::kEffectVolume);
            manager->m_AudioSource.push_back(effect);
        }
        AssignClips(*manager);
        return node;
    };
}

NodeTemplate ShellTemplates::Connector() {
    return [](Platform::World& world, Platform::Node* parent) {
        return parent != nullptr ? parent->AddChild(MyGameInitializer::kConnectorName)
                                 : world.CreateNode(MyGameInitializer::kConnectorName);
    };
}

void ShellTemplates::AddInitializer(Platform::World& world) {
    Platform::Node* node = world.CreateNode("GameInitializer");
    auto* initializer = node->AddComponent<MyGameInitializer>();
    // Both templates have to be assigned, because Instantiate returns nullptr for an empty one.
    initializer->connectorTemplate = Connector();
    initializer->gameManagerTemplate = GameManager();
}

}  // namespace HornRush
