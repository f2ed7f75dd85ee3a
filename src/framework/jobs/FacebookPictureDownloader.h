#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/jobs/PictureDownloaderJob.h"

namespace Orlo::Core {

// Front end of the profile-picture downloads: one download per address (or user id) at a time
// (a second request only takes over the callback), served from the cache when it can.
class FacebookPictureDownloader {
public:
    // Nothing (nullptr) for an empty address. Without network: the callback gets nullptr at once,
    // any request in flight for the address is forgotten, nothing is returned. A request in flight
    // for the address takes the new callback (the old one is never called) and its job is
    // returned; otherwise a new download starts and its job is returned.
    static std::shared_ptr<Job> DownloadPictureFromURL(const std::string& avatarURL,
                                                       PictureCallback callback);
    // As above, keyed by the user id, with the service's address for that id.
    static void DownloadPicture(const std::string& facebookID, PictureCallback callback);
    // The packaged picture "UIFaces/{picName}" (PNG, JPEG or SVG), or nullptr; nothing at all for
    // an empty name.
    static void GetLocalPicture(const std::string& picName, const PictureCallback& callback);
    static bool IsPictureAlreadyDownloaded(const std::string& pictureURL);
    static void RemoveDownloadForKey(const std::string& key);
    static void RemoveCallbackForKey(const std::string& key);
    // Notes the time in the platform store ("fb_cache_cleared_timestamp") and deletes every file
    // directly inside that folder of the cache directory. Errors are swallowed; a name that is
    // absolute or steps out with ".." deletes nothing.
    static void ClearFBCache(const std::string& folderName);

    // The picture service's host: SetGraphHost, else the setting "social.picture_host", else a
    // name that never resolves.
    static std::string GraphHost();
    static void SetGraphHost(std::string host);

    // Requests in flight (for tests and diagnostics).
    static std::size_t InProgressCount();

private:
    friend class PictureDownloaderJob;
    static std::unordered_map<std::string, std::shared_ptr<PictureDownloaderJob>>& m_DownloadsInProgress();
    // Forgets the key only while it still names this download.
    static void Forget(const std::string& key, const PictureDownloaderJob* download);
};

}  // namespace Orlo::Core
