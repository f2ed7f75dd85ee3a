/*
 * Sets textures from packaged pictures and over HTTP, and checks the loading icon and the callback
 * on both routes. The fixture prepares a temporary resources folder and a loopback server with one
 * PNG each; their sizes differ (5x4 and 3x2), so the texture's width tells which picture arrived.
 * Packaged pictures are answered within the call, while the download tests pump frames in RunUntil
 * until the callback has run.
 */
#include "framework/util/UtilTexture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/files/Files.h"
#include "platform/net/LoopbackHttpServer.h"
#include "platform/ui/Texture.h"
#include "support/Harness.h"

namespace Util = Orlo::Util;

namespace {

std::string Png(int w, int h, std::uint8_t r) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < w * h; ++i)
        rgba.insert(rgba.end(), {r, 1, 2, 255});
    return Platform::Picture(w, h, rgba).EncodePng();
}

class UtilTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(resources.Path() / "pics");
        std::ofstream(resources.Path() / "pics" / "face.png", std::ios::binary) << Png(5, 4, 9);
        std::ofstream(resources.Path() / "pics" / "notes.txt") << "not a picture";
        // The resources root is a process-wide setting, so TearDown clears it before the fixture's
        // folder is destroyed.
        Platform::Files::SetResourcesRoot(resources.Path());
        server.Server().Get("/remote.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(Png(3, 2, 200), "image/png");
        });
        server.Start();
        texture = h.World().CreateNode("tex")->AddComponent<Platform::Texture>();
        icon = h.World().CreateNode("icon");
        // Starts hidden, so an icon found active later was switched on by the call under test.
        icon->SetActive(false);
    }
    void TearDown() override { Platform::Files::SetResourcesRoot({}); }

    // Pumps one frame per round and sleeps a millisecond to give the server time to answer. It
    // gives up after 10000 rounds, so a callback that never comes fails the expectations that
    // follow instead of hanging the run.
    void RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 10000 && !done(); ++i) {
            h.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    TestSupport::Harness h;
    TestSupport::TempDir resources;
    TestSupport::LoopbackHttpServer server;
    Platform::Texture* texture = nullptr;
    Platform::Node* icon = nullptr;
};

}  // namespace

TEST_F(UtilTextureTest, PackagedPicturesNeedNoNetwork) {
    EXPECT_EQ(Util::GetTexture(""), nullptr);
    EXPECT_EQ(Util::GetTexture("pics/notes"), nullptr);
    ASSERT_NE(Util::GetTexture("pics/face"), nullptr);

    int answers = 0;
    bool arrived = false;
    // No frame is pumped between this call and the count below, so the callback must have run
    // before the call returned.
    Util::SetOrDownloadTexture("pics/face.png", texture, icon, [&](bool ok) {
        ++answers;
        arrived = ok;
    });
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(texture->GetImage().Width(), 5);
    EXPECT_FALSE(icon->ActiveSelf());

    icon->SetActive(true);
    // A null job means there is no download to wait for. The icon was switched on by hand just
    // before, to show that the packaged route hides it.
    EXPECT_EQ(Util::DownloadTexture("pics/face.png", texture, icon, {}), nullptr);
    EXPECT_FALSE(icon->ActiveSelf());
}

TEST_F(UtilTextureTest, DownloadsShowTheLoadingIconUntilThePictureArrives) {
    texture->SetImage(Platform::Image::FromRgba(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4}.data()));
    int answers = 0;
    bool arrived = false;
    Util::SetOrDownloadTexture(server.Url("/remote.png"), texture, icon, [&](bool ok) {
        ++answers;
        arrived = ok;
    });
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_TRUE(texture->GetImage().Empty());  // cleared while loading
    RunUntil([&] { return answers > 0; });
    EXPECT_TRUE(arrived);
    EXPECT_EQ(texture->GetImage().Width(), 3);
    EXPECT_FALSE(icon->ActiveSelf());
}

TEST_F(UtilTextureTest, DownloadTextureHidesTheIconEvenWhenNothingArrives) {
    // The 1x1 picture marks the old content: a width of 1 afterwards proves it was neither cleared
    // nor replaced.
    texture->SetImage(Platform::Image::FromRgba(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4}.data()));
    int answers = 0;
    // Starts as true, so the false checked below can only come from the callback.
    bool arrived = true;
    auto job = Util::DownloadTexture(server.Url("/absent.png"), texture, icon, [&](bool ok) {
        ++answers;
        arrived = ok;
    });
    ASSERT_NE(job, nullptr);
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_EQ(texture->GetImage().Width(), 1);  // not cleared
    RunUntil([&] { return answers > 0; });
    EXPECT_FALSE(arrived);
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(texture->GetImage().Width(), 1);
}

TEST_F(UtilTextureTest, ATextureGoneBeforeTheAnswerIsLeftAlone) {
    bool answered = false;
    Util::SetOrDownloadTexture(server.Url("/remote.png"), texture, icon, [&](bool) { answered = true; });
    // The request is still pending here. The callback has to come all the same, and texture must
    // not be used after this point.
    texture->GetNode()->Destroy();
    RunUntil([&] { return answered; });
    EXPECT_TRUE(answered);
}
