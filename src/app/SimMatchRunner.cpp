/*
 * Plays one match inside the calling process and reduces it to a SimMatchResult. SeedFor derives
 * the match's seed, and Play builds a headless GameApp for it, watches it with a SimObserver and
 * copies out the pilot's record and the card counts. When asked, KeepReplay then moves the saved
 * replay to the chosen folder.
 */
#include "app/SimMatchRunner.h"

#include <sstream>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/HeadlessPilot.h"
#include "app/SimObserver.h"
#include "game/battle/HR_MatchCommands.h"
#include "game/battle/Replay.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace HornRush::App {

namespace {

// SplitMix64's finaliser: neighbouring inputs give unrelated outputs.
std::uint64_t Mix(std::uint64_t z) {
    // Each shift folds high bits into low ones and each odd multiplication carries low bits
    // upwards. Both steps can be undone, so two different inputs never give the same output.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

std::uint64_t SimMatchRunner::SeedFor(std::uint64_t runSeed, int index) {
    // The multiplier is odd, so different indices of one run give different sums and therefore
    // different seeds. Mixing the run seed first keeps runs with neighbouring seeds, such as 1 and
    // 2, from starting at neighbouring sums. Overflow simply wraps, as the arithmetic is unsigned.
    return Mix(Mix(runSeed) + 0x9E3779B97F4A7C15ull * (static_cast<std::uint64_t>(index) + 1));
}

std::optional<SimMatchResult> SimMatchRunner::Play(int index, std::uint64_t seed, bool vsPlayer,
                                                   const std::filesystem::path& cacheDir, std::string* error,
                                                   const std::optional<std::filesystem::path>& keepReplays) {
    CommandLine options;
    options.mode = RunMode::Headless;
    options.scene = "HR_InGame";
    options.skipTutorial = true;
    options.matches = 1;
    options.seed = seed;
    options.vsPlayer = vsPlayer;
    options.cacheDir = cacheDir.string();

    // The app writes its lines into this local stream, and they are dropped with it; the result is
    // taken from the pilot's record instead.
    std::ostringstream lines;
    GameApp app(options, lines);
    if (app.Prepare() != 0) {
        *error = "the match scene could not be prepared";
        return std::nullopt;
    }
    // Added after Prepare and before Run, so it is in place from the first frame that is run. The
    // app's world owns it, which is why the counts are copied out before `app` goes.
    const SimObserver& observer = app.World().AddSystem<SimObserver>();
    // One match was asked for, so anything but exactly one record means it was not completed. A
    // stuck pilot gives the more precise reason.
    if (app.Run() != 0 || app.Pilot() == nullptr || app.Pilot()->Records().size() != 1) {
        *error = app.Pilot() != nullptr && app.Pilot()->Stuck() ? "stuck on " + app.Pilot()->StuckOn()
                                                                : std::string("the match did not finish");
        return std::nullopt;
    }
    const MatchRecord& record = app.Pilot()->Records().front();
    SimMatchResult result;
    result.index = index;
    result.seed = seed;
    result.result = record.result;
    // Either side at zero is enough: blue 0 and red 12 is a knock-out, blue 5 and red 12 is not.
    result.knockOut = record.blueHealth <= 0.0 || record.redHealth <= 0.0;
    result.gameSeconds = record.gameSeconds;
    result.blueHealth = record.blueHealth;
    result.redHealth = record.redHealth;
    result.blueCrowns = record.blueCrowns;
    result.redCrowns = record.redCrowns;
    result.blue = observer.Blue();
    result.red = observer.Red();
    const HR_MatchCommands* commands = HR_MatchCommands::Instance();
    if (keepReplays && commands != nullptr && commands->SavedReplay()) {
        // A replay that cannot be kept leaves the name empty, and the match still counts.
        result.replay = KeepReplay(*commands->SavedReplay(), result, *keepReplays);
    }
    return result;
}

std::string SimMatchRunner::KeepReplay(const std::filesystem::path& saved, const SimMatchResult& result,
                                       const std::filesystem::path& folder) {
    // Named after the match and its seed, so a CSV row and its file find each other.
    const std::string name =
        "match-" + std::to_string(result.index + 1) + "-" + std::to_string(result.seed) + ".json";
    std::string error;
    auto replay = Replay::Load(saved, &error);
    if (!replay) {
        Platform::Log::Warn("The replay of match {} was not kept: {}", result.index + 1, error);
        return {};
    }
    // It carries the run's match number, as its row does.
    replay->match = result.index + 1;
    if (!Platform::Files::WriteFileAtomic(folder / name, replay->ToText(),
                                          Platform::Files::Durability::Contents)) {
        return {};
    }
    // The saved file goes only after the new one is written, so a failed write does not lose the
    // replay.
    Platform::Files::DeleteFile(saved);
    return name;
}

}  // namespace HornRush::App
