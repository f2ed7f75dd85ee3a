/*
 * Checks downloading pictures by address or user id, their disk cache and the ways a download can
 * end. A loopback HTTP server answers in real time, so the tests alternate frames with short
 * sleeps until a callback or the end of the job shows up. A good picture reaches the callback and
 * the cache, a failed transfer reaches the callback as null, and a placeholder or killed download
 * stays silent. Received counts the calls apart from the picture, so a null answer differs from
 * none.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "framework/jobs/FacebookPictureDownloader.h"
#include "framework/jobs/PictureDownloaderJob.h"
#include "framework/storage/LocalStorage.h"
#include "platform/files/Files.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/LoopbackHttpServer.h"
#include "platform/net/NetworkStatus.h"
#include "support/Harness.h"

using Orlo::Core::FacebookPictureDownloader;
using Orlo::Core::PictureDownloaderJob;
using Orlo::Core::PicturePtr;

namespace {

Platform::Picture Solid(int w, int h, std::uint8_t r) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {r, 20, 30, 255});
    return Platform::Picture(w, h, rgba);
}

// The size is passed explicitly because PNG data contains zero bytes, at which a plain C string
// would end.
std::string PlaceholderBytes() {
    return std::string(reinterpret_cast<const char*>(PictureDownloaderJob::QuestionMarkPNG.data()),
                       PictureDownloaderJob::QuestionMarkPNG.size());
}

// The callback keeps a pointer to this object, so it has to stay in place until no more calls can
// come.
struct Received {
    int calls = 0;
    PicturePtr picture;
    Orlo::Core::PictureCallback Callback() {
        return [this](PicturePtr p) {
            ++calls;
            picture = std::move(p);
        };
    }
};

class PictureDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pattern catches each GET path, so hits counts transfers for unknown paths too. The
        // handler runs on a server thread: hits is atomic, and the lock guards the map that Serve
        // fills from the test thread.
        server.Server().Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            std::lock_guard lock(m);
            const auto it = served.find(req.path);
            if (it == served.end()) {
                res.status = 404;
                res.set_content("<html>none</html>", "text/html");
                return;
            }
            res.set_content(it->second, "image/png");
        });
        server.Start();
    }

    void Serve(const std::string& path, std::string bytes) {
        std::lock_guard lock(m);
        served[path] = std::move(bytes);
    }

    // Frames with a little real time between them: the loopback server answers in real time.
    bool RunUntil(const std::function<bool()>& done) {
        // At 1 ms or more a round, this gives up after no less than 10 s; the check after the loop
        // covers the final frame.
        for (int i = 0; i < 10000; ++i) {
            if (done()) {
                return true;
            }
            h.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    TestSupport::Harness h;
    TestSupport::LoopbackHttpServer server;
    std::mutex m;
    std::map<std::string, std::string> served;
    std::atomic<int> hits{0};
};

}  // namespace

TEST_F(PictureDownloaderTest, ADownloadIsHandedOverAndCached) {
    const auto picture = Solid(4, 3, 200);
    Serve("/a.png", picture.EncodePng());
    const std::string url = server.Url("/a.png");
    EXPECT_FALSE(FacebookPictureDownloader::IsPictureAlreadyDownloaded(url));

    Received got;
    auto job = FacebookPictureDownloader::DownloadPictureFromURL(url, got.Callback());
    ASSERT_NE(job, nullptr);
    ASSERT_TRUE(RunUntil([&] { return got.calls > 0; }));
    ASSERT_NE(got.picture, nullptr);
    EXPECT_EQ(*got.picture, picture);
    EXPECT_TRUE(FacebookPictureDownloader::IsPictureAlreadyDownloaded(url));
    const auto cacheFile = std::filesystem::path(PictureDownloaderJob::CachePathFor(url));
    EXPECT_EQ(cacheFile.parent_path().filename(), "fbcache");
    EXPECT_EQ(cacheFile.filename().string().size(), 40u);
    EXPECT_EQ(Platform::Files::ReadFile(cacheFile), picture.EncodePng());  // the bytes as downloaded
    // Extra frames let the finished job leave the in-progress set and would expose a second
    // callback.
    h.Frames(2);
    EXPECT_EQ(FacebookPictureDownloader::InProgressCount(), 0u);
    EXPECT_EQ(got.calls, 1);
}

// A second request for an address still in progress returns the running job and replaces its
// callback, so the first caller hears nothing.
TEST_F(PictureDownloaderTest, TwoRequestsForOneAddressMakeOneTransferAndOnlyTheSecondCallback) {
    Serve("/b.png", Solid(2, 2, 9).EncodePng());
    const std::string url = server.Url("/b.png");
    Received first, second;
    auto job1 = FacebookPictureDownloader::DownloadPictureFromURL(url, first.Callback());
    auto job2 = FacebookPictureDownloader::DownloadPictureFromURL(url, second.Callback());
    EXPECT_EQ(job1, job2);
    ASSERT_TRUE(RunUntil([&] { return second.calls > 0; }));
    h.Frames(5);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.calls, 1);
    EXPECT_NE(second.picture, nullptr);
    EXPECT_EQ(hits.load(), 1);
}

TEST_F(PictureDownloaderTest, ACachedCopyIsLoadedFromDiskAndNotRewritten) {
    // The server has no such path, so an attempted transfer would raise hits and end in a 404
    // instead of the picture.
    const std::string url = server.Url("/never-served.png");
    const auto picture = Solid(3, 3, 77);
    const auto cacheFile = std::filesystem::path(PictureDownloaderJob::CachePathFor(url));
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the download looks for them.
    std::ofstream(cacheFile, std::ios::binary) << picture.EncodePng();
    // Moved an hour back, so a rewrite of the file would show in its time.
    const auto oldTime = std::filesystem::last_write_time(cacheFile) - std::chrono::hours(1);
    std::filesystem::last_write_time(cacheFile, oldTime);

    Received got;
    FacebookPictureDownloader::DownloadPictureFromURL(url, got.Callback());
    ASSERT_TRUE(RunUntil([&] { return got.calls > 0; }));
    ASSERT_NE(got.picture, nullptr);
    EXPECT_EQ(*got.picture, picture);
    EXPECT_EQ(hits.load(), 0);
    EXPECT_EQ(std::filesystem::last_write_time(cacheFile), oldTime);
}

TEST_F(PictureDownloaderTest, ThePlaceholderIsNeitherHandedOverNorCached) {
    // The same pixels as the placeholder in other bytes still count as the placeholder.
    const std::string reencoded = Platform::Picture::Decode(PlaceholderBytes())->EncodePng();
    // Guards the premise: were the encoder to return the same bytes, the comparison by pixels
    // would go untested.
    ASSERT_NE(reencoded, PlaceholderBytes());
    EXPECT_TRUE(PictureDownloaderJob::IsBogus(reencoded));
    EXPECT_FALSE(PictureDownloaderJob::IsBogus(Solid(8, 8, 1).EncodePng()));

    for (const auto& [path, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"/q1.png", PlaceholderBytes()}, {"/q2.png", reencoded}}) {
        Serve(path, bytes);
        const std::string url = server.Url(path);
        Received got;
        auto job = FacebookPictureDownloader::DownloadPictureFromURL(url, got.Callback());
        ASSERT_TRUE(RunUntil([&] { return job->HasEnded(); })) << path;
        EXPECT_EQ(got.calls, 0) << path;
        EXPECT_FALSE(FacebookPictureDownloader::IsPictureAlreadyDownloaded(url)) << path;
    }

    // A cached copy that turns out to be the placeholder is deleted.
    const std::string url = server.Url("/q3.png");
    const auto cacheFile = PictureDownloaderJob::CachePathFor(url);
    // Planting the re-encoded form shows that a cached file is judged by its pixels too, not just
    // by its bytes.
    std::ofstream(cacheFile, std::ios::binary) << reencoded;
    Received got;
    auto job = FacebookPictureDownloader::DownloadPictureFromURL(url, got.Callback());
    ASSERT_TRUE(RunUntil([&] { return job->HasEnded(); }));
    EXPECT_EQ(got.calls, 0);
    EXPECT_FALSE(std::filesystem::exists(cacheFile));
}

TEST_F(PictureDownloaderTest, FailuresCallBackEmptyAndCacheNothing) {
    const std::string url = server.Url("/missing.png");  // 404 with an HTML body
    Received got;
    FacebookPictureDownloader::DownloadPictureFromURL(url, got.Callback());
    ASSERT_TRUE(RunUntil([&] { return got.calls > 0; }));
    // The 404 body is no picture, yet the caller is told: one call with null, unlike the
    // placeholder, which gives none.
    EXPECT_EQ(got.picture, nullptr);
    EXPECT_FALSE(FacebookPictureDownloader::IsPictureAlreadyDownloaded(url));

    Received none;
    // An empty address makes no job and no call, so callers must not wait for an answer.
    EXPECT_EQ(FacebookPictureDownloader::DownloadPictureFromURL("", none.Callback()), nullptr);
    h.Frames(3);
    EXPECT_EQ(none.calls, 0);
}

TEST_F(PictureDownloaderTest, WithoutNetworkTheCallbackGetsNothingAtOnce) {
    Platform::Net::SetNetworkReachable(false);
    Received got;
    EXPECT_EQ(FacebookPictureDownloader::DownloadPictureFromURL(server.Url("/a.png"), got.Callback()),
              nullptr);
    // The callback has run before the function returned, as no frame has passed yet; callers must
    // be ready for that.
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.picture, nullptr);
    Received byId;
    FacebookPictureDownloader::DownloadPicture("1234", byId.Callback());
    EXPECT_EQ(byId.calls, 1);
    h.Frames(5);
    EXPECT_EQ(hits.load(), 0);
    // The setting is not tied to the fixture, so it is put back for later tests; EXPECT, unlike
    // ASSERT, lets a failing test get this far.
    Platform::Net::SetNetworkReachable(true);
}

TEST_F(PictureDownloaderTest, PicturesByUserIdUseTheServicesAddress) {
    // The host carries the port but no scheme, which the address builder puts in front; an empty
    // id gives an empty address.
    FacebookPictureDownloader::SetGraphHost("127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_EQ(PictureDownloaderJob::GetFacebookPictureURLFromID("42"),
              "http://127.0.0.1:" + std::to_string(server.Port()) + "/42/picture");
    EXPECT_EQ(PictureDownloaderJob::GetFacebookPictureURLFromID(""), "");
    Serve("/42/picture", Solid(1, 1, 5).EncodePng());
    Received got;
    FacebookPictureDownloader::DownloadPicture("42", got.Callback());
    ASSERT_TRUE(RunUntil([&] { return got.calls > 0; }));
    EXPECT_NE(got.picture, nullptr);
}

TEST_F(PictureDownloaderTest, LocalPicturesAndClearingTheCache) {
    TestSupport::TempDir resources;
    // GetLocalPicture finds "face1" as UIFaces/face1.png under the resources root, so the name
    // comes without folder or extension.
    std::filesystem::create_directories(resources.Path() / "UIFaces");
    std::ofstream(resources.Path() / "UIFaces" / "face1.png", std::ios::binary) << Solid(2, 1, 3).EncodePng();
    Platform::Files::SetResourcesRoot(resources.Path());
    Received local, missing, unnamed;
    FacebookPictureDownloader::GetLocalPicture("face1", local.Callback());
    FacebookPictureDownloader::GetLocalPicture("face9", missing.Callback());
    FacebookPictureDownloader::GetLocalPicture("", unnamed.Callback());
    // The root can be reset right away because local pictures are delivered during the call, with
    // no frame in between.
    Platform::Files::SetResourcesRoot({});
    ASSERT_EQ(local.calls, 1);
    ASSERT_NE(local.picture, nullptr);
    EXPECT_EQ(local.picture->Width(), 2);
    // A missing file answers null, while an empty name makes no call.
    EXPECT_EQ(missing.calls, 1);
    EXPECT_EQ(missing.picture, nullptr);
    EXPECT_EQ(unnamed.calls, 0);

    const auto cacheFile = std::filesystem::path(PictureDownloaderJob::CachePathFor("http://127.0.0.1/x"));
    std::ofstream(cacheFile) << "x";
    const auto outside = Platform::Files::CacheDir() / "keep.txt";
    std::ofstream(outside) << "keep";
    FacebookPictureDownloader::ClearFBCache("fbcache/..");  // no way out
    EXPECT_TRUE(std::filesystem::exists(outside));
    // Clearing removes the file and keeps the folder, so later downloads still have a place to
    // write.
    FacebookPictureDownloader::ClearFBCache("fbcache");
    EXPECT_FALSE(std::filesystem::exists(cacheFile));
    EXPECT_TRUE(std::filesystem::exists(cacheFile.parent_path()));
    EXPECT_GT(Orlo::Core::LocalStorage::Instance()->GetInt("fb_cache_cleared_timestamp"), 0);
    FacebookPictureDownloader::ClearFBCache("no-such-folder");  // swallowed
}

// The server holds its answer until release is set, so the kill lands while the transfer is open.
// Such a job leaves the in-progress set, and the answer that arrives later must not reach the
// callback.
TEST(PictureDownloaderAbandon, AKilledDownloadCallsNothingAndIsForgotten) {
    TestSupport::Harness h;
    TestSupport::LoopbackHttpServer server;
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<bool> arrived{false};
    server.Server().Get("/slow.png", [&](const httplib::Request&, httplib::Response& res) {
        arrived = true;
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
        res.status = 404;
    });
    server.Start();
    Received got;
    auto job = FacebookPictureDownloader::DownloadPictureFromURL(server.Url("/slow.png"), got.Callback());
    for (int i = 0; i < 5000 && !arrived; ++i) {
        h.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(arrived);
    job->Kill();  // what the 100 s limit does
    h.Frames(3);
    EXPECT_TRUE(job->HasEnded());
    EXPECT_EQ(FacebookPictureDownloader::InProgressCount(), 0u);
    {
        std::lock_guard lock(m);
        // Set under the handler's own mutex, so the change cannot slip between its check of the
        // flag and its wait.
        release = true;
    }
    cv.notify_all();
    h.Frames(3);
    EXPECT_EQ(got.calls, 0);
}

// A picture download that stalls is abandoned at its job's time limit (100 s in the game; short
// here): no callback, the job reports killed. The GET itself carries no time limit that could
// answer first with no picture (it had a 30 s default).
TEST(PictureDownloaderAbandon, AStalledDownloadEndsAtItsLimitKilledAndSilent) {
    EXPECT_EQ(Platform::Net::HttpRequest::Get("http://127.0.0.1/x").timeoutSeconds, 0.0);
    EXPECT_EQ(Platform::Net::HttpRequest::Get("http://127.0.0.1/x").connectTimeoutSeconds, 0.0);
    EXPECT_EQ(PictureDownloaderJob::kTimeLimitSeconds, 100.0f);

    TestSupport::Harness h;
    TestSupport::LoopbackHttpServer server;
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    server.Server().Get("/stalled.png", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
        res.status = 404;
    });
    server.Start();
    Received got;
    auto download = PictureDownloaderJob::ForUrl(server.Url("/stalled.png"), got.Callback());
    // 0.3 s stands in for the 100 s limit, well within the 5 s or more that the loop below allows.
    download->StartDownload(0.3f);
    auto job = download->DownloaderJob();
    ASSERT_NE(job, nullptr);
    // Empty until the handler runs, so an unreported end differs from one reported as not killed.
    std::optional<bool> killed;
    job->AddOnJobComplete([&](bool k) { killed = k; });
    for (int i = 0; i < 5000 && !job->HasEnded(); ++i) {
        h.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(job->HasEnded());
    EXPECT_EQ(killed, std::optional<bool>(true));
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    // A 404 would otherwise answer with null; these frames show that the killed download stays
    // silent.
    h.Frames(3);
    EXPECT_EQ(got.calls, 0);
}
