/*
 * Feeds hand-made SDL events to a WindowPresenter and checks what reaches the world, the debug
 * overlay and the close flag. Window and key events mostly go straight into HandleEvent, so each
 * step can be checked at once; a quit and one F3 press go through SDL's queue and PollEvents
 * instead. The presenter must be open before any event is sent, and a machine that cannot give it
 * a window skips the test rather than failing it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/app/DebugOverlay.h"
#include "platform/app/WindowPresenter.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

// Records the two application callbacks as words in arrival order, so one comparison checks kind,
// order and number together.
class Notes : public Component {
public:
    std::vector<std::string> seen;

protected:
    void OnApplicationFocus(bool focus) override { seen.push_back(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

// The event is zeroed first, so fields not set here, such as the window id, stay 0.
SDL_Event WindowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

}  // namespace

TEST(WindowPresenter, WindowEventsBecomeApplicationNotifications) {
    // No display in the test run: SDL's dummy video driver still makes a window.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto presenter = WindowPresenter::Open({"test", 540, 960, false, true});
    if (presenter == nullptr) {
        GTEST_SKIP() << "no window possible on this machine";
    }
    EXPECT_EQ(Camera::Main().ScreenWidth(), presenter->GetRenderer().ScreenWidth());

    World world;
    auto* notes = world.CreateNode("N")->AddComponent<Notes>();
    world.Step(1.0f / 60.0f);
    // Five events but four notes: the second MINIMIZED arrives while already paused and must not
    // add another "pause".
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED,
                       SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        presenter->HandleEvent(world, WindowEvent(what));
    }
    EXPECT_EQ(notes->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));

    // Hidden or minimised, in any order and overlap: one pause, one resume once both are over.
    struct Step {
        Uint8 what;
        bool suspended;
    };
    // HIDDEN and MINIMIZED are separate reasons to be suspended. The first SHOWN ends only the
    // hiding, so the window stays suspended until MAXIMIZED ends the minimising; the second SHOWN
    // then changes nothing. Seven events give two pauses and two resumes.
    const std::vector<Step> steps = {{SDL_WINDOWEVENT_HIDDEN, true},   {SDL_WINDOWEVENT_MINIMIZED, true},
                                     {SDL_WINDOWEVENT_SHOWN, true},    {SDL_WINDOWEVENT_MAXIMIZED, false},
                                     {SDL_WINDOWEVENT_SHOWN, false},   {SDL_WINDOWEVENT_MINIMIZED, true},
                                     {SDL_WINDOWEVENT_RESTORED, false}};
    notes->seen.clear();
    for (const auto& step : steps) {
        presenter->HandleEvent(world, WindowEvent(step.what));
        EXPECT_EQ(presenter->Suspended(), step.suspended) << int(step.what);
    }
    EXPECT_EQ(notes->seen, (std::vector<std::string>{"pause", "resume", "pause", "resume"}));
    presenter->Present(world);  // draws without a display

    EXPECT_FALSE(presenter->CloseRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue, so the local may be reused or go out of scope
    // afterwards.
    SDL_PushEvent(&quit);
    presenter->PollEvents(world);
    EXPECT_TRUE(presenter->CloseRequested());
}

namespace {

SDL_Event KeyDown(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

}  // namespace

TEST(WindowPresenter, F3ShowsAndHidesTheDebugOverlay) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto presenter = WindowPresenter::Open({"test", 540, 960, false, true});
    if (presenter == nullptr) {
        GTEST_SKIP() << "no window possible on this machine";
    }
    World world;
    DebugOverlay overlay(world);
    presenter->HandleEvent(world, KeyDown(SDLK_F3));
    EXPECT_FALSE(overlay.Visible());  // not attached yet: nothing to toggle

    presenter->AttachOverlay(overlay);
    struct Press {
        SDL_Event event;
        bool visible;
    };
    // Visibility carries over from row to row: shown, still shown after the repeat and after F2,
    // hidden, shown again. The order of the rows therefore matters.
    const std::vector<Press> presses = {{KeyDown(SDLK_F3), true},
                                        {KeyDown(SDLK_F3, 1), true},  // a held key repeats: no toggle
                                        {KeyDown(SDLK_F2), true},
                                        {KeyDown(SDLK_F3), false},
                                        {KeyDown(SDLK_F3), true}};
    for (const auto& press : presses) {
        presenter->HandleEvent(world, press.event);
        EXPECT_EQ(overlay.Visible(), press.visible);
    }
    overlay.Stats().RecordFrame(1.0f / 60.0f, 1);
    presenter->Present(world);
    EXPECT_GT(overlay.LastDrawCalls(), 0);

    // Through the event queue, as a player's key comes.
    SDL_Event f3 = KeyDown(SDLK_F3);
    SDL_PushEvent(&f3);
    presenter->PollEvents(world);
    EXPECT_FALSE(overlay.Visible());
    // Presenting again is needed because the count describes the last frame drawn; the earlier one
    // left it above 0.
    presenter->Present(world);
    EXPECT_EQ(overlay.LastDrawCalls(), 0);
}
