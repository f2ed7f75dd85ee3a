#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/app/WindowPresenter.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {

class Notes : public Component {
public:
    std::vector<std::string> seen;

protected:
    void OnApplicationFocus(bool focus) override { seen.push_back(focus ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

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
    SDL_PushEvent(&quit);
    presenter->PollEvents(world);
    EXPECT_TRUE(presenter->CloseRequested());
}
