#pragma once

#include <string>
#include <vector>

#include "platform/input/Signal.h"
#include "platform/scene/Component.h"

namespace Platform {

class Sprite;

// Plays the sprites whose names start with a prefix ("Blue_Run1" -> "Blue_Run10", "Blue_Run11",
// ... in the order of their numbers) on the Sprite of the same node, at a number of frames per
// second of game time, looping or once.
class SpriteAnimation : public Component {
public:
    SpriteAnimation() = default;
    SpriteAnimation(std::string prefix, float framesPerSecond, bool loop = true)
        : prefix_(std::move(prefix)), fps_(framesPerSecond), loop_(loop) {}

    const std::string& NamePrefix() const { return prefix_; }
    // Starts over with the frames of the new prefix (playing, if it was).
    void SetNamePrefix(std::string prefix);
    float FramesPerSecond() const { return fps_; }
    void SetFramesPerSecond(float fps) { fps_ = fps; }
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    bool IsPlaying() const { return playing_; }
    void Play() { playing_ = true; }
    void Pause() { playing_ = false; }
    // Back to the first frame, shown at once.
    void ResetToBeginning();
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    int CurrentFrame() const { return index_; }

    // Raised when a non-looping animation shows its last frame's time out.
    Signal<> OnFinished;

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    void Show();

    std::string prefix_;
    float fps_ = 30.0f;
    bool loop_ = true;
    bool playing_ = true;
    std::vector<std::string> frames_;
    int index_ = 0;
    float time_ = 0.0f;
};

}  // namespace Platform
