/*
 * Loads the showcase scene through the harness, runs it for 1.5 seconds, then checks its parts,
 * the log and a rendered screenshot. Log capture has to start before the scene is registered and
 * loaded, so that messages from loading are searched too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/picture/Picture.h"
#include "platform/render/Screenshot.h"
#include "platform/showcase/EngineShowcase.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "support/Harness.h"

TEST(EngineShowcase, EveryPieceIsLoadedAndTheScreenshotIsFullSize) {
    Platform::Log::StartCapture();
    Platform::EngineShowcase::Register();
    TestSupport::Harness h(3);
    ASSERT_TRUE(h.Load(Platform::EngineShowcase::kSceneName));
    h.Seconds(1.5);

    auto* skeleton = h.Get<Platform::SkeletonAnimation>("Bull");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_TRUE(skeleton->HasSkeleton());
    auto* particles = h.Get<Platform::ParticleSystem>("Sparks");
    ASSERT_NE(particles, nullptr);
    EXPECT_TRUE(particles->IsPlaying());

    // HR_TEST_PICTURES=DIR keeps the picture for a person to look at.
    const char* keep = std::getenv("HR_TEST_PICTURES");
    auto file = (keep != nullptr ? std::filesystem::path(keep) : h.CacheDir()) / "engine_showcase.png";
    // ASSERT, because the lines below read this file back.
    ASSERT_TRUE(Platform::Screenshot::RenderWorld(h.World(), file));
    // Every sprite, font and skeleton the scene names exists: nothing was reported missing.
    EXPECT_FALSE(Platform::Log::CapturedContains("missing"));
    EXPECT_FALSE(Platform::Log::CapturedContains("Missing"));
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses round the first iterator keep the compiler from reading this line as a
    // function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Decoding the written bytes means the size check covers the saved file and not merely the
    // renderer's target.
    auto picture = Platform::Picture::Decode(bytes);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width(), 720);
    EXPECT_EQ(picture->Height(), 1280);
}
