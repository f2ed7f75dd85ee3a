#include "app/GameApp.h"

#include <cstdlib>
#include <iostream>
#include <utility>

#include "app/GameScenes.h"
#include "app/HeadlessPilot.h"
#include "framework/storage/Settings.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/battle/NicknameGenerator.h"
#include "game/battle/Replay.h"
#include "game/shell/PlayerProfile.h"
#include "game/shell/screens/DesignerMode.h"
#include "platform/app/Engine.h"
#include "platform/app/StandardSystems.h"
#include "platform/app/WindowPresenter.h"
#include "platform/audio/AudioEngine.h"
#include "platform/desktop/LinkOpener.h"
#include "platform/files/Files.h"
#include "platform/log/CrashReporter.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/random/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/scene/World.h"

namespace HornRush::App {

GameApp::GameApp(CommandLine options) : GameApp(std::move(options), std::cout) {}

GameApp::GameApp(CommandLine options, std::ostream& out)
    : options_(std::move(options)),
      out_(out),
      world_(std::make_unique<Platform::World>()),
      engine_(std::make_unique<Platform::Engine>(*world_)) {}

GameApp::~GameApp() {
    // The window first, as when the play loop ends; then the components, then the sound device
    // they may still hold voices on.
    presenter_.reset();
    engine_.reset();
    world_.reset();
    Platform::AudioEngine::Instance().Shutdown();
}

std::string GameApp::StartScene() const {
    if (options_.replayFile) {
        return GameScenes::kInGame;
    }
    if (!options_.scene || *options_.scene == "Splash") {
        return GameScenes::kSplash;
    }
    return *options_.scene;
}

void GameApp::ApplyRoundState(bool vsPlayer) {
    PlayerProfile::round_type = vsPlayer ? "vs_player" : "vs_bot";
    PlayerProfile::round_start_type = "new";
    PlayerProfile::isAIMode = !vsPlayer;
}

namespace {

// A desktop session names its display; without one (a server, a container) SDL would fall back to
// a driver nobody can see. An explicit SDL_VIDEODRIVER is trusted as it is.
constexpr const char* kNoDisplay =
    "horn-rush: no display to open a window on; try --headless (or --screenshot FILE --after SECONDS)\n";

constexpr const char* kNoHome =
    "horn-rush: no home folder to keep the profile in (HOME is not set); set HOME or give --cache-dir DIR\n";

bool DisplayAvailable() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

}  // namespace

void GameApp::StartLogFileAndCrashReports() const {
    const std::filesystem::path data = Platform::Files::DataDir();
    if (data.empty()) {
        return;  // no home to keep them in
    }
    // Made here with the game's private mode: logs and crash reports tell about the player's runs.
    Platform::Files::CreateDirectories(data / "logs");
    Platform::Files::CreateDirectories(data / "crash");
    Platform::Log::OpenFile(data / "logs" / "horn-rush.log",
                            options_.logLevelGiven ? options_.logLevel : "info", kLogFileBytes, kLogFiles);
    const std::filesystem::path reports = data / "crash";
    Platform::Log::CrashReporter::Install(reports, HR_VERSION);
    Platform::Log::Info("Horn Rush {} started", HR_VERSION);
    if (auto last = Platform::Log::CrashReporter::TakeUnannouncedReport(reports)) {
        Platform::Log::Warn("The last run crashed; its report is {}", last->string());
    }
}

int GameApp::Prepare() {
    if (options_.mode == RunMode::Play && !DisplayAvailable()) {
        std::cerr << kNoDisplay;
        return 1;
    }
    // Every run draws or measures text, and the first text waits for the font configuration.
    Platform::FontLibrary::Instance().StartLoading();
    // The cache folder first: the profile, the stores and the catalogues' cache copies live there,
    // and nothing may be read before it is known.
    if (options_.cacheDir) {
        Platform::Files::SetCacheDir(*options_.cacheDir);
    }
    if (!Platform::Files::FoldersKnown()) {
        std::cerr << kNoHome;
        return 1;
    }
    StartLogFileAndCrashReports();
    if (options_.settingsFile) {
        std::string error;
        if (!Orlo::Core::Settings::LoadFile(*options_.settingsFile, &error)) {
            std::cerr << "horn-rush: " << error << "\n";
            return 2;
        }
    }
    // Seeded before any scene exists, so every draw of the run (and the clock the clock-seeded
    // generators read) follows from the seed.
    if (options_.seed) {
        engine_->UseSeed(*options_.seed);
    }
    Replay::SetProgramVersion(HR_VERSION);
    if (options_.replayFile) {
        std::string error;
        auto replay = Replay::Load(*options_.replayFile, &error);
        if (!replay) {
            std::cerr << "horn-rush: replay " << *options_.replayFile << " refused: " << error << "\n";
            return 2;
        }
        replayMatch_ = replay->match;
        // A replay is a match past the tutorial.
        options_.skipTutorial = true;
        HR_MatchCommands::PrepareReplay(std::make_shared<const Replay>(std::move(*replay)));
    }
    if (options_.skipTutorial) {
        PlayerProfile::SetisTutorailMode(false);
        PlayerProfile::SetiTutorailIndex(2);
    }
    // A run that starts in the match scene gets the round state the main menu's button for the mode
    // would set; from the splash on, the taps on the menu set it, as a new player's do.
    if (StartScene() == GameScenes::kInGame) {
        if (!options_.replayFile) {
            ApplyRoundState(options_.vsPlayer);
        }
        // Nobody has accepted a name on the way here: take the one given, else a suggested
        // nickname as the picker offers, and keep it as the picker would.
        if (!PlayerProfile::isProfileInit()) {
            std::string name;
            if (options_.name) {
                name = *options_.name;
            } else {
                Platform::Random random = Platform::Random::FromClock();
                name = NicknameGenerator::RandomNicknameFrom(NicknameGenerator::NickNamesJson(), random);
            }
            PlayerProfile::SetPlayerName(name);
            PlayerProfile::SetisProfileInit(true);
        }
    }

    DesignerMode::SetEnabled(options_.designer);

    // Sound starts silent everywhere. A window opens the device after its first frame: probing the
    // sound system takes about a tenth of a second, and what the first frames start to play goes on
    // through the speakers from where it is.
    Platform::AudioEngine::Instance().UseSilent();
    if (options_.mode == RunMode::Play) {
        engine_->AfterFirstFrame([] { Platform::AudioEngine::Instance().UseMixer(); });
    } else {
        // Nobody sits at a headless run: a link the game would open is only noted.
        Platform::LinkOpener::SetHandler([](const std::string& url) {
            // Links come from settings: the host at most reaches the log.
            Platform::Log::Info("Headless run: not opening a link to {}",
                                Platform::Net::HttpClient::RedactForLog(url));
            return true;
        });
    }
    Platform::AddStandardSystems(*world_);
    GameScenes::RegisterAll();
    engine_->Overlay().SetCounterSource(&battleCounters_);
    engine_->Overlay().SetVisible(options_.debugOverlay);
    world_->SetDrawn(options_.mode != RunMode::Headless);
    if (options_.mode == RunMode::Screenshot) {
        // The scenes fit themselves to the screen's shape from their first frame on.
        Platform::Camera::Main().SetScreenSize(options_.screenWidth, options_.screenHeight);
    }

    if (options_.mode != RunMode::Play) {
        HeadlessPilot::Options pilot;
        pilot.matches = options_.matches;
        pilot.vsPlayer = options_.vsPlayer;
        pilot.name = options_.name;
        pilot.seed = options_.seed.value_or(0);
        pilot.reportMatches = options_.mode == RunMode::Headless;
        pilot.live = options_.live;
        pilot.liveCode = options_.liveCode;
        if (options_.liveCode) {
            // A friend room holds one match.
            pilot.matches = 1;
        }
        if (options_.replayFile) {
            pilot.replayFile = *options_.replayFile;
            pilot.replayMatch = replayMatch_;
            // A check ends with its match; a picture may be of the result screen after it.
            pilot.matches = options_.mode == RunMode::Headless ? 1 : 0;
        }
        pilot_ = &world_->AddSystem<HeadlessPilot>(pilot, out_);
    }

    const std::string scene = StartScene();
    if (!Platform::SceneRegistry::Contains(scene)) {
        std::cerr << "horn-rush: no scene named '" << scene << "' in this build\n";
        return 2;
    }
    if (!world_->LoadSceneNow(scene)) {
        std::cerr << "horn-rush: the scene '" << scene << "' could not be loaded\n";
        return 1;
    }
    prepared_ = true;
    return 0;
}

int GameApp::Run() {
    if (!prepared_) {
        if (const int code = Prepare(); code != 0) {
            return code;
        }
    }
    switch (options_.mode) {
        case RunMode::Play:
            return RunPlay();
        case RunMode::Headless:
            return RunHeadless();
        case RunMode::Screenshot:
            return RunScreenshot();
    }
    return 1;
}

int GameApp::RunPlay() {
    presenter_ = Platform::WindowPresenter::Open();
    if (!presenter_) {
        std::cerr << kNoDisplay;
        return 1;
    }
    engine_->RunPlay(*presenter_);
    return 0;
}

int GameApp::RunHeadless() {
    engine_->RunHeadless([this] { return pilot_->Finished(); });
    return pilot_->ExitCode(std::cerr);
}

int GameApp::RunScreenshot() {
    std::string why;
    const bool written = engine_->RunScreenshot(
        options_.afterSeconds, options_.screenshotFile,
        [this, &why](Platform::World& world, const std::filesystem::path& file) {
            Platform::DebugOverlay& overlay = engine_->Overlay();
            return Platform::Screenshot::RenderWorld(world, file, options_.screenWidth, options_.screenHeight,
                                                     &why, overlay.Visible() ? &overlay : nullptr);
        });
    if (!written) {
        std::cerr << "horn-rush: the screenshot '" << options_.screenshotFile << "' was not written"
                  << (why.empty() ? std::string() : ": " + why) << "\n";
        return 1;
    }
    return 0;
}

}  // namespace HornRush::App
