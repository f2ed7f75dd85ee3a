/*
 * Keeps a table of running picture downloads, keyed by address or by user id, so that a repeated
 * request joins the download under way instead of starting another. A request checks the network,
 * then the table, and otherwise creates a PictureDownloaderJob, enters it and starts it; the job
 * calls Forget when it ends. Packaged pictures and the clearing of a cache folder bypass the
 * table. The table has no lock, so its users must stay on one thread.
 */
#include "framework/jobs/FacebookPictureDownloader.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "framework/storage/LocalStorage.h"
#include "framework/storage/Settings.h"
#include "platform/clock/Clock.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/net/NetworkStatus.h"

namespace Orlo::Core {

namespace {

// The optional keeps "not set" apart from an empty host: after SetGraphHost even an empty string
// wins over the setting.
std::optional<std::string>& GraphHostOverride() {
    static std::optional<std::string> host;
    return host;
}

std::optional<std::filesystem::path> PackagedPicture(const std::string& name) {
    // The order decides when several exist: a .png hides a .jpg of the same name.
    for (const char* extension : {".png", ".jpg", ".jpeg", ".svg"}) {
        if (auto path = Platform::Files::ResourcePath(name, extension)) {
            return path;
        }
    }
    return std::nullopt;
}

}  // namespace

std::unordered_map<std::string, std::shared_ptr<PictureDownloaderJob>>&
FacebookPictureDownloader::m_DownloadsInProgress() {
    static std::unordered_map<std::string, std::shared_ptr<PictureDownloaderJob>> downloads;
    return downloads;
}

std::string FacebookPictureDownloader::GraphHost() {
    if (const auto& host = GraphHostOverride()) {
        return *host;
    }
    return Settings::GetString("social.picture_host", "graph.social.invalid");
}
void FacebookPictureDownloader::SetGraphHost(std::string host) {
    GraphHostOverride() = std::move(host);
}

std::size_t FacebookPictureDownloader::InProgressCount() {
    return m_DownloadsInProgress().size();
}

void FacebookPictureDownloader::Forget(const std::string& key, const PictureDownloaderJob* download) {
    auto& downloads = m_DownloadsInProgress();
    const auto it = downloads.find(key);
    // The key may have been dropped and requested again while this download was still running. The
    // entry then belongs to the newer download, and erasing by key alone would let a third request
    // start a duplicate.
    if (it != downloads.end() && it->second.get() == download) {
        downloads.erase(it);
    }
}

std::shared_ptr<Job> FacebookPictureDownloader::DownloadPictureFromURL(const std::string& avatarURL,
                                                                       PictureCallback callback) {
    if (avatarURL.empty()) {
        return nullptr;
    }
    if (!Platform::Net::IsNetworkReachable()) {
        if (callback) {
            callback(nullptr);
        }
        RemoveDownloadForKey(avatarURL);
        return nullptr;
    }
    auto& downloads = m_DownloadsInProgress();
    if (const auto it = downloads.find(avatarURL); it != downloads.end()) {
        // Only the callback changes hands. The running job keeps its time limit, counted from the
        // first request.
        it->second->SetCallback(std::move(callback));
        return it->second->DownloaderJob();
    }
    auto download = PictureDownloaderJob::ForUrl(avatarURL, std::move(callback));
    downloads[avatarURL] = download;
    download->StartDownload();
    return download->DownloaderJob();
}

void FacebookPictureDownloader::DownloadPicture(const std::string& facebookID, PictureCallback callback) {
    if (facebookID.empty()) {
        return;
    }
    if (!Platform::Net::IsNetworkReachable()) {
        if (callback) {
            callback(nullptr);
        }
        RemoveDownloadForKey(facebookID);
        return;
    }
    auto& downloads = m_DownloadsInProgress();
    if (const auto it = downloads.find(facebookID); it != downloads.end()) {
        it->second->SetCallback(std::move(callback));
        return;
    }
    auto download = PictureDownloaderJob::ForFacebookId(facebookID, std::move(callback));
    downloads[facebookID] = download;
    download->StartDownload();
}

void FacebookPictureDownloader::GetLocalPicture(const std::string& picName, const PictureCallback& callback) {
    if (picName.empty() || !callback) {
        return;
    }
    PicturePtr picture;
    if (auto path = PackagedPicture("UIFaces/" + picName)) {
        if (auto bytes = Platform::Files::ReadFile(*path)) {
            if (auto decoded = Platform::Picture::Decode(*bytes)) {
                picture = std::make_shared<const Platform::Picture>(std::move(*decoded));
            }
        }
    }
    // Reached on failure too: a missing file, an unreadable one and undecodable bytes all give
    // nullptr.
    callback(picture);
}

bool FacebookPictureDownloader::IsPictureAlreadyDownloaded(const std::string& pictureURL) {
    return Platform::Files::IsFile(PictureDownloaderJob::CachePathFor(pictureURL));
}

// Dropping the entry doesn't stop the download: its routine holds its own reference and may still
// call its callback. The next request for the key starts a second download.
void FacebookPictureDownloader::RemoveDownloadForKey(const std::string& key) {
    if (!key.empty()) {
        m_DownloadsInProgress().erase(key);
    }
}

// The download goes on without a listener, so a good picture can still reach the cache.
void FacebookPictureDownloader::RemoveCallbackForKey(const std::string& key) {
    auto& downloads = m_DownloadsInProgress();
    if (const auto it = downloads.find(key); it != downloads.end()) {
        it->second->SetCallback(nullptr);
    }
}

void FacebookPictureDownloader::ClearFBCache(const std::string& folderName) {
    try {
        const auto now = Platform::Clock::UtcMilliseconds() / 1000;
        // The time is noted before the name is checked, so a refused name updates it as well.
        LocalStorage::Instance()->SetInt("fb_cache_cleared_timestamp", static_cast<std::int32_t>(now));
        // Only a folder inside the cache directory: no absolute names, no way up.
        const std::filesystem::path name(folderName);
        // Whole path components are compared: "a/../b" is refused, "a..b" passes.
        for (const auto& part : name) {
            if (part == "..") {
                return;
            }
        }
        if (name.is_absolute() || name.has_root_name()) {
            return;
        }
        const auto folder = Platform::Files::CacheDir() / name;
        std::error_code error;
        // A missing folder sets the error code and gives an empty range, so nothing is deleted. A
        // file that can't be removed doesn't stop the loop.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.is_regular_file(error)) {
                std::filesystem::remove(entry.path(), error);
            }
        }
    } catch (const std::exception& e) {
        Platform::Log::Debug("picture cache not cleared: {}", e.what());
    }
}

}  // namespace Orlo::Core
