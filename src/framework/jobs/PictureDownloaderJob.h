#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/jobs/Job.h"
#include "platform/net/HttpTransfer.h"
#include "platform/picture/Picture.h"

namespace Orlo::Core {

// What a picture request hands over: the decoded picture, or nullptr when none arrived.
using PicturePtr = std::shared_ptr<const Platform::Picture>;
using PictureCallback = std::function<void(PicturePtr)>;

// One profile-picture download, run as a job: served from the cache folder "fbcache" when a
// copy is there (the file named by the SHA-1 of the address), else fetched and cached. The
// service's placeholder for users without a photo is never handed over and never kept.
class PictureDownloaderJob : public std::enable_shared_from_this<PictureDownloaderJob> {
public:
    // The service's placeholder picture: an 8x8 RGB PNG of 122 bytes.
    static const std::array<std::uint8_t, 122> QuestionMarkPNG;

    // By address, or (when the address is empty) by the user id.
    static std::shared_ptr<PictureDownloaderJob> ForUrl(std::string avatarUrl, PictureCallback callback);
    static std::shared_ptr<PictureDownloaderJob> ForFacebookId(std::string facebookId,
                                                               PictureCallback callback);

    // How long a download may take before it is abandoned: no callback, and the job reports killed.
    static constexpr float kTimeLimitSeconds = 100.0f;
    // Starts the job; a download that has not completed within the limit is abandoned.
    void StartDownload(float timeLimitSeconds = kTimeLimitSeconds);
    std::shared_ptr<Job> DownloaderJob() const { return m_Job.lock(); }

    void SetCallback(PictureCallback callback) { callback_ = std::move(callback); }
    const std::string& FacebookId() const { return m_FacebookID; }
    const std::string& AvatarUrl() const { return m_AvatarURL; }

    // The service's picture address for a user id ("http://{graph host}/{id}/picture"); the
    // empty text for an empty id.
    static std::string GetFacebookPictureURLFromID(std::string_view id);
    // Whether a picture shows the placeholder: the same pixels as the placeholder decodes to,
    // whatever the encoding of the bytes.
    static bool IsBogus(const Platform::Picture& picture);
    static bool IsBogus(std::string_view bytes);

    // The cache file of an address (the folder is created when missing).
    static std::string CachePathFor(std::string_view address);

private:
    PictureDownloaderJob() = default;

    static Platform::Routine LoadImage(std::shared_ptr<PictureDownloaderJob> self);
    void OnDownloadComplete(bool killed);
    void ForgetMe();

    std::string m_FacebookID;
    std::string m_AvatarURL;
    PictureCallback callback_;
    std::weak_ptr<Job> m_Job;  // the job owns this download, not the other way round
    std::shared_ptr<Platform::Net::HttpTransfer> transfer_;
};

}  // namespace Orlo::Core
