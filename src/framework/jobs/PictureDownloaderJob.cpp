/*
 * Loads one picture, from the disk cache if it is there and otherwise over HTTP, and hands it to a
 * callback. StartDownload wraps the LoadImage routine in a Job with a time limit; LoadImage picks
 * the source, polls the transfer frame by frame, decodes, compares the result with a built-in
 * placeholder and updates the cache. When the job completes or is killed, OnDownloadComplete drops
 * the callback, cancels a transfer still open and takes the download out of
 * FacebookPictureDownloader's table.
 */
#include "framework/jobs/PictureDownloaderJob.h"

#include <filesystem>

#include "framework/jobs/FacebookPictureDownloader.h"
#include "platform/crypto/Crypto.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"

namespace Orlo::Core {

const std::array<std::uint8_t, 122> PictureDownloaderJob::QuestionMarkPNG = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b, 0x6d, 0x29,
    0xdc, 0x00, 0x00, 0x00, 0x41, 0x49, 0x44, 0x41, 0x54, 0x08, 0x1d, 0x55, 0x8e, 0x51, 0x0a, 0x00,
    0x30, 0x08, 0x42, 0x6b, 0xec, 0xfe, 0x57, 0x6e, 0x6a, 0x23, 0xac, 0x8f, 0x4a, 0xf3, 0x41, 0x59,
    0x55, 0x81, 0xca, 0x64, 0xef, 0x92, 0x73, 0xb8, 0xb7, 0x0b, 0x6d, 0x21, 0x1d, 0x7e, 0x72, 0x8d,
    0x4b, 0xd5, 0x41, 0x2c, 0x83, 0x46, 0x18, 0x61, 0x2e, 0x32, 0x22, 0x48, 0x19, 0x27, 0xb5, 0x09,
    0xfb, 0xcd, 0x0e, 0x0a, 0x4e, 0x7b, 0x2b, 0x23, 0x11, 0x11, 0xe4, 0x6d, 0xa4, 0xdb, 0x00, 0x00,
    0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

namespace {

// Decoded once, on first use. If decoding fails, an empty picture takes its place, so IsBogus
// still has something to compare with.
const Platform::Picture& Placeholder() {
    static const Platform::Picture picture = [] {
        const std::string_view bytes(
            reinterpret_cast<const char*>(PictureDownloaderJob::QuestionMarkPNG.data()),
            PictureDownloaderJob::QuestionMarkPNG.size());
        auto decoded = Platform::Picture::Decode(bytes);
        return decoded ? *decoded : Platform::Picture();
    }();
    return picture;
}

bool LoadSucceeded(const Platform::Net::HttpTransfer& t, bool fromFile) {
    if (!t.Succeeded()) {
        return false;
    }
    // A file load is not judged by its status. For the network, 200 and 204 pass while 304 and 404
    // fail.
    return fromFile ? true : (t.Status() >= 200 && t.Status() < 300);
}

}  // namespace

std::shared_ptr<PictureDownloaderJob> PictureDownloaderJob::ForUrl(std::string avatarUrl,
                                                                   PictureCallback callback) {
    std::shared_ptr<PictureDownloaderJob> download(new PictureDownloaderJob());
    download->m_AvatarURL = std::move(avatarUrl);
    download->callback_ = std::move(callback);
    return download;
}

std::shared_ptr<PictureDownloaderJob> PictureDownloaderJob::ForFacebookId(std::string facebookId,
                                                                          PictureCallback callback) {
    std::shared_ptr<PictureDownloaderJob> download(new PictureDownloaderJob());
    download->m_FacebookID = std::move(facebookId);
    download->callback_ = std::move(callback);
    return download;
}

std::string PictureDownloaderJob::GetFacebookPictureURLFromID(std::string_view id) {
    if (id.empty()) {
        return {};
    }
    // Id 42 gives the path /42/picture on that host. The host is part of the address, so changing
    // it also changes the cache file name.
    return "http://" + FacebookPictureDownloader::GraphHost() + "/" + std::string(id) + "/picture";
}

bool PictureDownloaderJob::IsBogus(const Platform::Picture& picture) {
    return picture == Placeholder();
}

bool PictureDownloaderJob::IsBogus(std::string_view bytes) {
    const auto picture = Platform::Picture::Decode(bytes);
    return picture && IsBogus(*picture);
}

std::string PictureDownloaderJob::CachePathFor(std::string_view address) {
    const auto folder = Platform::Files::CacheDir() / "fbcache";
    Platform::Files::CreateDirectories(folder);
    // The hash gives a file name of fixed length, without the slashes and other characters an
    // address may contain.
    return (folder / Platform::Crypto::Sha1HexOfAsciiForm(address)).string();
}

void PictureDownloaderJob::StartDownload(float timeLimitSeconds) {
    auto job = Job::Create(LoadImage(shared_from_this()));
    m_Job = job;
    // Not too late although the job has started: Work waits a frame before its first step, so no
    // completion can come before this line.
    job->AddOnJobComplete([self = shared_from_this()](bool killed) { self->OnDownloadComplete(killed); });
    job->Kill(timeLimitSeconds);
}

Platform::Routine PictureDownloaderJob::LoadImage(std::shared_ptr<PictureDownloaderJob> self) {
    // The address wins if present; the two factory functions each set just one of the fields.
    const std::string address =
        !self->m_AvatarURL.empty() ? self->m_AvatarURL : GetFacebookPictureURLFromID(self->m_FacebookID);
    const std::string cachePath = CachePathFor(address);
    const bool cached = Platform::Files::IsFile(cachePath);
    const std::string loadUrl = cached ? "file://" + cachePath : address;

    auto& client = Platform::Net::HttpClient::Main();
    self->transfer_ = client.Start(Platform::Net::HttpRequest::Get(loadUrl));
    while (!self->transfer_->IsDone()) {
        client.Poll();
        // Checked again after Poll, so a transfer that has just finished doesn't cost another
        // frame.
        if (self->transfer_->IsDone()) {
            break;
        }
        co_await Platform::NextFrame{};
    }
    // Emptying the member tells OnDownloadComplete that nothing is left to cancel.
    const auto transfer = std::exchange(self->transfer_, nullptr);

    PicturePtr picture;
    if (LoadSucceeded(*transfer, cached)) {
        if (auto decoded = Platform::Picture::Decode(transfer->Bytes())) {
            picture = std::make_shared<const Platform::Picture>(std::move(*decoded));
        }
    }
    bool bogus = false;
    if (picture) {
        bogus = IsBogus(*picture);
        // A cached placeholder is deleted so that the next request asks the network again; one
        // from the network is not stored in the first place.
        if (cached && bogus) {
            Platform::Files::DeleteFile(cachePath);
        } else if (!cached && !bogus) {
            Platform::Files::WriteFileAtomic(cachePath, transfer->Bytes());
        }
    }
    // A failed load still reports, with nullptr, because bogus stays false without a picture. For
    // the placeholder the callback isn't called at all.
    if (!bogus && self->callback_) {
        self->callback_(picture);
    }
    self->ForgetMe();
}

void PictureDownloaderJob::OnDownloadComplete(bool /*killed*/) {
    // If a kill cut the load short, the callback is dropped here uncalled.
    callback_ = nullptr;
    // An abandoned download stops its transfer too.
    if (transfer_) {
        Platform::Net::HttpClient::Main().Cancel(transfer_);
        transfer_.reset();
    }
    ForgetMe();
}

void PictureDownloaderJob::ForgetMe() {
    // Runs at the end of LoadImage and again from OnDownloadComplete; the second time there is no
    // entry for this download and nothing changes.
    if (!m_AvatarURL.empty()) {
        FacebookPictureDownloader::Forget(m_AvatarURL, this);
    }
    if (!m_FacebookID.empty()) {
        FacebookPictureDownloader::Forget(m_FacebookID, this);
    }
}

}  // namespace Orlo::Core
