#pragma once

#include <string>

namespace Platform {
class Button;
class Label;
}  // namespace Platform

namespace HornRush {

// The two audio switches shared by the settings and pause screens. The tap sound plays before a
// switch changes, so it is heard when effects are turned off and not when they are turned on.
class AudioSwitches {
public:
    AudioSwitches() = delete;

    static std::string OnOff(bool on) { return on ? "ON" : "OFF"; }
    static void ShowStates(Platform::Label* lbl_Sound, Platform::Label* lbl_Music);
    // The switch buttons' icons: speaker and note, struck through when off.
    static void ShowIcons(Platform::Button* soundButton, Platform::Button* musicButton);
    static void ToggleSoundFX(Platform::Label* lbl_Sound);
    static void ToggleMusic(Platform::Label* lbl_Music);
};

}  // namespace HornRush
