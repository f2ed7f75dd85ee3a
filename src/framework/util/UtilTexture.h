#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/jobs/Job.h"
#include "framework/jobs/PictureDownloaderJob.h"

namespace Platform {
class Node;
class Texture;
}  // namespace Platform

// Pictures in UI textures, from the packaged resources or, failing that, from the network
// through the profile-picture downloader. The texture and the loading icon may go away before
// a download answers; they are then left alone.
namespace Orlo::Util {

// The packaged picture at `path` (PNG, JPEG or SVG), or nullptr for an empty path or a resource
// that is not a picture.
Orlo::Core::PicturePtr GetTexture(const std::string& path);

// A packaged picture under the address without its extension is shown at once (callback(true)).
// Otherwise the loading icon shows, the texture is cleared and the picture is requested; when
// it arrives it is shown and the icon hidden; the callback learns whether a picture arrived.
void SetOrDownloadTexture(const std::string& url, Platform::Texture* contentTexture,
                          Platform::Node* loadingIcon, std::function<void(bool)> callback);

// As SetOrDownloadTexture, but the loading icon is hidden whatever the answer, the texture is
// not cleared first, and the download's job is returned (nullptr when the packaged picture
// was used).
std::shared_ptr<Orlo::Core::Job> DownloadTexture(const std::string& url, Platform::Texture* contentTexture,
                                                 Platform::Node* loadingIcon,
                                                 std::function<void(bool)> callback);

}  // namespace Orlo::Util
