/*
 * Puts a picture into a UI texture, trying the packaged resources first and going to the
 * downloader only when they yield nothing. A packaged picture is handled entirely inside the call,
 * callback included, while a download finishes later in a lambda. That lambda holds Ref handles
 * instead of raw pointers and asks them for the object again when the answer comes. The two entry
 * points share this path and differ in how they treat the loading icon and the old image.
 */
#include "framework/util/UtilTexture.h"

#include "framework/jobs/FacebookPictureDownloader.h"
#include "framework/util/UtilText.h"
#include "platform/files/Files.h"
#include "platform/render/Image.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Texture.h"

namespace Orlo::Util {

namespace {

void Show(Platform::Texture& texture, const Platform::Picture& picture) {
    texture.SetImage(Platform::Image::FromRgba(picture.Width(), picture.Height(), picture.Rgba().data()));
}

// Does nothing when the Ref no longer yields a node, so the callers need no check of their own.
void SetActive(const Platform::Ref<Platform::Node>& node, bool active) {
    if (Platform::Node* n = node.Get()) {
        n->SetActive(active);
    }
}

}  // namespace

Orlo::Core::PicturePtr GetTexture(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    // The first extension that resolves decides the result. If a.png exists but cannot be read or
    // decoded, the answer is nullptr even when a good a.jpg lies beside it.
    for (const char* extension : {".png", ".jpg", ".jpeg", ".svg"}) {
        if (auto file = Platform::Files::ResourcePath(path, extension)) {
            if (auto bytes = Platform::Files::ReadFile(*file)) {
                if (auto picture = Platform::Picture::Decode(*bytes)) {
                    return std::make_shared<const Platform::Picture>(std::move(*picture));
                }
            }
            return nullptr;
        }
    }
    return nullptr;
}

void SetOrDownloadTexture(const std::string& url, Platform::Texture* contentTexture,
                          Platform::Node* loadingIcon, std::function<void(bool)> callback) {
    // The extension is cut because GetTexture appends its own: "pics/bull.png" is looked up as
    // "pics/bull" with .png, then .jpg and so on.
    if (auto packaged = GetTexture(StripExtensions(url))) {
        if (contentTexture != nullptr) {
            Show(*contentTexture, *packaged);
        }
        if (callback) {
            callback(true);
        }
        // The loading icon keeps its state on this path; DownloadTexture hides it in the same
        // case.
        return;
    }
    Platform::Ref<Platform::Texture> texture(contentTexture);
    Platform::Ref<Platform::Node> icon(loadingIcon);
    SetActive(icon, true);
    if (contentTexture != nullptr) {
        contentTexture->SetImage(Platform::Image());
    }
    Orlo::Core::FacebookPictureDownloader::DownloadPictureFromURL(
        url, [texture, icon, callback = std::move(callback)](Orlo::Core::PicturePtr picture) {
            // A failed download leaves the icon visible and the texture blank, and the callback
            // gets false.
            if (picture) {
                if (Platform::Texture* t = texture.Get()) {
                    Show(*t, *picture);
                }
                SetActive(icon, false);
            }
            if (callback) {
                callback(picture != nullptr);
            }
        });
}

std::shared_ptr<Orlo::Core::Job> DownloadTexture(const std::string& url, Platform::Texture* contentTexture,
                                                 Platform::Node* loadingIcon,
                                                 std::function<void(bool)> callback) {
    Platform::Ref<Platform::Node> icon(loadingIcon);
    if (auto packaged = GetTexture(StripExtensions(url))) {
        if (contentTexture != nullptr) {
            Show(*contentTexture, *packaged);
        }
        SetActive(icon, false);
        if (callback) {
            callback(true);
        }
        return nullptr;
    }
    Platform::Ref<Platform::Texture> texture(contentTexture);
    SetActive(icon, true);
    return Orlo::Core::FacebookPictureDownloader::DownloadPictureFromURL(
        url, [texture, icon, callback = std::move(callback)](Orlo::Core::PicturePtr picture) {
            if (picture) {
                if (Platform::Texture* t = texture.Get()) {
                    Show(*t, *picture);
                }
            }
            // Outside the picture check, so a failed download hides the icon as well.
            SetActive(icon, false);
            if (callback) {
                callback(picture != nullptr);
            }
        });
}

}  // namespace Orlo::Util
