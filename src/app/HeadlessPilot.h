#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MatchRecord.h"
#include "platform/random/Random.h"
#include "platform/scene/Ref.h"
#include "platform/scene/System.h"

namespace Platform {
class Node;
}

namespace HornRush::App {

class BuiltInPlayer;
class TutorialPlayer;

// The hands of a headless run. Once a frame it looks at the screen as a person would and acts
// through injected touches on the real widgets: it waits out the splash, taps the main menu's
// button for the mode, fills in the avatar and nickname picker, lets built-in players play blue
// (and red in a two-player match), and taps play again after each result. Every finished match is
// written as one JSON line; a run that sees no match end for ten minutes of game time gives up and
// names the screen it was stuck on.
class HeadlessPilot : public Platform::System {
public:
    struct Options {
        int matches = 0;  // stop after this many finished matches; 0 = no limit
        bool vsPlayer = false;
        std::optional<std::string> name;
        std::uint64_t seed = 0;
        bool reportMatches = true;  // write the match lines (headless); screenshots only play
        // Playing a replay: nobody plays, the line carries the replay's match number, and it is
        // written only when the match agreed with the file.
        std::optional<std::string> replayFile;
        int replayMatch = 1;
        // Live matches through the live panel: quick match, or the friend room of liveCode
        // ("new" makes one and prints {"live_code":"..."} for the other player).
        bool live = false;
        std::optional<std::string> liveCode;
    };

    // A widget the pilot looks for: its node name, and its place in the pilot's list of what it
    // found in the current scene (the names are listed in HeadlessPilot.cpp, each at its place).
    struct WidgetName {
        const char* name;
        std::size_t place;
    };
    static constexpr std::size_t kWidgetNames = 20;

    // Real seconds a live run waits for an opponent before it calls itself stuck.
    static constexpr double kLivePairingPatienceSeconds = 180.0;

    // Ten minutes of 1/60 s frames.
    static constexpr std::int64_t kStuckFrames = 10 * 60 * 60;

    HeadlessPilot(Options options, std::ostream& out);
    ~HeadlessPilot() override;

    void EndFrame(Platform::World& world) override;
    void SceneLoaded(Platform::World& world, const std::string& name) override;

    // The run is over: enough matches, or stuck.
    bool Finished() const { return finished_; }
    bool Stuck() const { return !stuckOn_.empty(); }
    const std::string& StuckOn() const { return stuckOn_; }
    const std::vector<MatchRecord>& Records() const { return records_; }
    // Whether the replay played agreed with its file (set when its match ended or disagreed).
    bool ReplayRefused() const { return !replayRefusal_.empty(); }
    // 0 after a normal end; 1 (with the one-line reason written to err) when stuck or when a
    // replay did not agree with its file.
    int ExitCode(std::ostream& err) const;

    // The screen a person would say they are looking at.
    static std::string DescribeScreen(Platform::World& world);

private:
    void OnSplash(Platform::World& world);
    void OnMainMenu(Platform::World& world);
    void OnLivePanel(Platform::World& world);
    // A live match that ended without a result screen (cut off, out of step): its line at once.
    bool ReportLiveEnding(Platform::World& world);
    void OnMatch(Platform::World& world);
    bool FillPicker(Platform::World& world);
    // Closes a pop-up that stands between the player and the game; whether one was shown.
    bool DismissPopups(Platform::World& world);
    void FinishRecord(Platform::World& world);
    // Keeps current_ as the run's next record and writes its line; true when it was the last.
    bool Report(Platform::World& world);
    // A tap on the node if it is shown and nothing covers it; whether the tap was queued.
    bool TapIfReachable(Platform::World& world, Platform::Node* node);
    // A widget of the current scene, remembered between frames.
    Platform::Node* Widget(Platform::World& world, WidgetName widget);

    // What each widget was found as in this scene (several are asked for every frame), and when a
    // missing one was last looked for. Emptied when a scene loads.
    struct WidgetEntry {
        Platform::Ref<Platform::Node> node;
        std::int64_t lookedAt = -1000000;
    };
    std::array<WidgetEntry, kWidgetNames> widgets_;

    Options options_;
    std::ostream& out_;
    Platform::Random random_;
    std::int64_t frame_ = 0;
    std::int64_t lastProgressFrame_ = 0;
    // Frames to wait before the next menu action, so taps come at a person's pace.
    int menuCooldown_ = 0;
    bool finished_ = false;
    std::string stuckOn_;
    std::string replayRefusal_;
    std::vector<MatchRecord> records_;

    // The match being played.
    bool inMatch_ = false;
    bool matchStarted_ = false;
    bool matchDecided_ = false;
    bool recordWritten_ = false;
    double startGameTime_ = 0.0;
    double decidedGameTime_ = 0.0;
    float blueHealthAtEnd_ = 0.0f;
    float redHealthAtEnd_ = 0.0f;
    std::int32_t crownsBefore_ = 0;
    int resultFrames_ = 0;
    int decidedFrames_ = 0;
    MatchRecord current_;
    std::vector<std::unique_ptr<BuiltInPlayer>> players_;
    // The kind of the match being played ("tutorial_1", "tutorial_2", "vs_bot", "vs_player"), known
    // when its scene loads: the result screen moves the tutorial on before the line is written.
    std::string matchKind_;
    // The local player of a tutorial match, who follows the hand's hints.
    std::unique_ptr<TutorialPlayer> tutorialPlayer_;

    // The picker: step of the name typing in progress.
    int pickerStep_ = 0;
    // The live panel: step of the code typing, whether the room's code was printed, and since
    // when (steady seconds) the run waits for a pairing.
    int codeStep_ = 0;
    bool codePrinted_ = false;
    double seekingSince_ = -1.0;
};

}  // namespace HornRush::App
