#pragma once

#include <string>
#include <string_view>

#include "platform/scene/Math.h"

namespace Platform {
class Sprite;
}  // namespace Platform

// Device, screen, file-location, colour and sprite helpers of the framework's utility class.
namespace Orlo::Util {

std::string DeviceId();
std::string DeviceModel();
std::string DeviceName();
std::string DeviceLanguage();
inline bool IsIPhoneX() {
    return false;
}
inline bool IsIpad() {
    return false;
}
// Whether the platform can launch the application with that id (a desktop never can). Logs
// " ********LaunchOtherApp " first.
bool IsAppInstalled(std::string_view bundleID);

// The screen's width in a UI that is 720 units high: screen width x 720 / screen height.
float uiScreenWidth();
inline float uiScreenHeight() {
    return 720.0f;
}
int GetActualPanelWidth(float width);
// Both components 0.00305 x GetActualPanelWidth(panelWidth).
Platform::Vec2 GetScale(float panelWidth);

// The cache folder's path directly followed by the name when that file exists, else the data
// folder's path followed by it (no separator is added).
std::string GetFilePath(std::string_view resourceName);
// The cache's sub-folder for updated files.
std::string FileUpdateLocation();

// White for an empty code; otherwise the opaque colour of the hexadecimal pairs at 0, 2 and 4
// ("ff8800"). A code too short or not hexadecimal raises FormatError.
Platform::Color GetColorByCode(std::string_view code);
// The colour of the HTML colour text "#" + hex (RGB, RGBA, RRGGBB or RRGGBBAA); white when it
// does not read as one.
Platform::Color GetColor(std::string_view hex);

// For a non-empty icon name: the sprite shows it at its natural size, then, for a scale other
// than 0, its node takes that scale in x and y (z kept).
void SetSpriteWithScale(Platform::Sprite* sprite, const std::string& iconName, float scale);
// For a non-empty icon name: natural size, then for a height other than 0 a uniform scale of
// height / natural height (1 when that ratio is 0).
void SetSpriteWithHeight(Platform::Sprite* sprite, const std::string& iconName, float height);

void Log(std::string_view message);
void LogError(std::string_view message);

}  // namespace Orlo::Util
