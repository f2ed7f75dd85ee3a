/*
 * Thin wrappers over the platform's device, file and log services, together with panel sizing for
 * a UI 720 units high, hexadecimal colour parsing and sprite changes with a rescale. Both colour
 * parsers rest on the same digit readers, which report bad input as -1, but one parser throws on
 * it and the other falls back to white. The panel scale comes from the panel width, which is
 * worked out from the main camera's size at each call, so a resize shows in the next result.
 */
#include "framework/util/UtilDevice.h"

#include <cmath>

#include "framework/util/UtilErrors.h"
#include "platform/device/Device.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/ui/Sprite.h"

namespace Orlo::Util {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Value 0 to 255 of the two digits starting at the given position, or -1 when fewer than two
// characters remain or either is not a hex digit. "f8" gives 15 * 16 + 8 = 248.
int HexPair(std::string_view text, std::size_t at) {
    if (at + 2 > text.size()) {
        return -1;
    }
    const int hi = HexDigit(text[at]);
    const int lo = HexDigit(text[at + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

}  // namespace

std::string DeviceId() {
    return Platform::Device::UniqueIdentifier();
}
std::string DeviceModel() {
    return Platform::Device::Model();
}
std::string DeviceName() {
    return Platform::Device::Name();
}
std::string DeviceLanguage() {
    return Platform::Device::SystemLanguage();
}

bool IsAppInstalled(std::string_view bundleID) {
    Platform::Log::Info(" ********LaunchOtherApp ");
    try {
        return Platform::Device::CanLaunchApplication(bundleID);
    } catch (const std::exception& e) {
        Platform::Log::Info("exception{}", e.what());
        return false;
    }
}

float uiScreenWidth() {
    const auto& camera = Platform::Camera::Main();
    // Keeps the division below from meeting a zero height; callers get a width of 0 instead.
    if (camera.ScreenHeight() <= 0) {
        return 0.0f;
    }
    // A 1920 x 1080 screen gives 1920 * 720 / 1080 = 1280 units.
    return static_cast<float>(camera.ScreenWidth()) * 720.0f / static_cast<float>(camera.ScreenHeight());
}

int GetActualPanelWidth(float width) {
    // The cast drops the fraction. With a screen 1280 units wide, a width of 300 leaves 980, and
    // GetScale turns that into about 2.99. A width above the screen's gives a negative number, and
    // so a negative scale.
    return static_cast<int>(uiScreenWidth() - width);
}

Platform::Vec2 GetScale(float panelWidth) {
    const float s = 0.00305f * static_cast<float>(GetActualPanelWidth(panelWidth));
    return {s, s};
}

std::string GetFilePath(std::string_view resourceName) {
    const std::string cached = Platform::Files::CacheDir().string() + std::string(resourceName);
    if (Platform::Files::Exists(cached)) {
        return cached;
    }
    // This path is returned without a check that the file exists, so the caller has to handle a
    // missing file.
    return Platform::Files::DataDir().string() + std::string(resourceName);
}

std::string FileUpdateLocation() {
    return (Platform::Files::CacheDir() / "updt").string();
}

Platform::Color GetColorByCode(std::string_view code) {
    if (code.empty()) {
        return Platform::Color::White();
    }
    // Characters after the sixth are not read: "ff8800cc" gives the same opaque colour as
    // "ff8800".
    const int r = HexPair(code, 0);
    const int g = HexPair(code, 2);
    const int b = HexPair(code, 4);
    if (r < 0 || g < 0 || b < 0) {
        throw FormatError("Not a colour code: '" + std::string(code) + "'");
    }
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            1.0f};
}

Platform::Color GetColor(std::string_view hex) {
    // Channels the text does not give keep 255, which makes the three- and six-digit forms opaque.
    int channels[4] = {255, 255, 255, 255};
    const std::size_t n = hex.size();
    if (n == 3 || n == 4) {
        for (std::size_t i = 0; i < n; ++i) {
            const int d = HexDigit(hex[i]);
            if (d < 0)
                return Platform::Color::White();
            // Repeats the digit, since d * 16 + d = d * 17: "8" becomes 136, the same as "88", and
            // "f" becomes 255.
            channels[i] = d * 17;
        }
    } else if (n == 6 || n == 8) {
        for (std::size_t i = 0; i < n / 2; ++i) {
            const int v = HexPair(hex, i * 2);
            if (v < 0)
                return Platform::Color::White();
            channels[i] = v;
        }
    } else {
        return Platform::Color::White();
    }
    return {static_cast<float>(channels[0]) / 255.0f, static_cast<float>(channels[1]) / 255.0f,
            static_cast<float>(channels[2]) / 255.0f, static_cast<float>(channels[3]) / 255.0f};
}

void SetSpriteWithScale(Platform::Sprite* sprite, const std::string& iconName, float scale) {
    if (sprite == nullptr || iconName.empty()) {
        return;
    }
    sprite->SetSpriteName(iconName);
    sprite->MakePixelPerfect();
    // The scale is applied after MakePixelPerfect so that nothing later in the call changes it.
    if (scale != 0.0f && sprite->GetNode() != nullptr) {
        Platform::Node* node = sprite->GetNode();
        const Platform::Vec3 old = node->LocalScale();
        node->SetLocalScale(Platform::Vec3{scale, scale, old.z});
    }
}

void SetSpriteWithHeight(Platform::Sprite* sprite, const std::string& iconName, float height) {
    if (sprite == nullptr || iconName.empty()) {
        return;
    }
    sprite->SetSpriteName(iconName);
    sprite->MakePixelPerfect();
    if (height != 0.0f && sprite->GetNode() != nullptr) {
        const float natural = sprite->NativeSize().y;
        float ratio = natural != 0.0f ? height / natural : 0.0f;
        // A natural height of 0 arrives here as ratio 0, and an overflowing or NaN division is not
        // finite; both fall back to scale 1. A height of 50 on a sprite 100 high gives 0.5.
        if (ratio == 0.0f || !std::isfinite(ratio)) {
            ratio = 1.0f;
        }
        sprite->GetNode()->SetLocalScale(ratio);
    }
}

void Log(std::string_view message) {
    // The text goes in as an argument, not as the format, so braces inside a message are printed
    // as they stand.
    Platform::Log::Info("{}", message);
}
void LogError(std::string_view message) {
    Platform::Log::Error("{}", message);
}

}  // namespace Orlo::Util
