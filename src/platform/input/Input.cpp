/*
 * Gathers mouse, touch, keyboard and controls into one queue and turns it into per-frame state and
 * collider signals. HandleEvent and the Inject calls append to the queue; BeginFrame, which must
 * run once a frame before the state is read, clears the last frame's values, adds one step of
 * scripted input and passes the events to Apply. Apply keeps the list of touches, and one finger
 * at a time also drives a gesture through PressBegan, PressMoved and PressEnded, which raise
 * press, drag and tap on the collider that Raycast found under it. Typed text and controls last
 * for that one frame.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/input/TouchCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace Platform {
namespace {

constexpr int kMouseFinger = 0;

// The keys of the hand and the lanes go by their place on the keyboard, so that every layout has
// them where a US one has them: the digits 1-4 pick a hand slot, the row below them (Q W E R T on
// a US layout) picks lanes 1-5 from the left.
struct KeyControl {
    SDL_Scancode scancode;
    Control control;
};
constexpr std::array<KeyControl, 9> kPlaceKeys{{
    {SDL_SCANCODE_1, Control::Slot1},
    {SDL_SCANCODE_2, Control::Slot2},
    {SDL_SCANCODE_3, Control::Slot3},
    {SDL_SCANCODE_4, Control::Slot4},
    {SDL_SCANCODE_Q, Control::Lane1},
    {SDL_SCANCODE_W, Control::Lane2},
    {SDL_SCANCODE_E, Control::Lane3},
    {SDL_SCANCODE_R, Control::Lane4},
    {SDL_SCANCODE_T, Control::Lane5},
}};

// Arrows may repeat while held (walking a focus or the lanes); the others count once a press.
bool ArrowControl(SDL_Keycode key, Control& control) {
    switch (key) {
        case SDLK_LEFT:
            control = Control::Left;
            return true;
        case SDLK_RIGHT:
            control = Control::Right;
            return true;
        case SDLK_UP:
            control = Control::Up;
            return true;
        case SDLK_DOWN:
            control = Control::Down;
            return true;
        default:
            return false;
    }
}

// A collider can be touched only where drawing reaches it: its node and every ancestor active and
// not being destroyed. Its effective depth is its node's own plus its ancestors'.
bool Reachable(const Node& node, int& depth) {
    depth = 0;
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        if (!n->ActiveInHierarchy() || n->IsDestroying()) {
            return false;
        }
        // A node of depth 2 under a parent of depth 10 counts as 12. When the walk ends in false
        // the sum is incomplete, and Raycast ignores it.
        depth += n->Depth();
    }
    return true;
}

std::size_t ComponentIndex(const Node& node, const Component& component) {
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        if (node.ComponentAt(i) == &component) {
            return i;
        }
    }
    return node.ComponentCount();
}

// The node and its ancestors, root first, in `path` (deep trees are cut at its size, which no scene
// comes near); the count filled.
std::size_t PathFromRoot(const Node& node, std::array<const Node*, 64>& path) {
    std::size_t count = 0;
    for (const Node* n = &node; n != nullptr; n = n->Parent()) {
        ++count;
    }
    count = std::min(count, path.size());
    std::size_t i = count;
    // Filled from the back, so the node itself lands at count - 1 and, for a path that fits, the
    // root at 0. In a longer one the ancestors nearest the root are left out.
    for (const Node* n = &node; n != nullptr && i > 0; n = n->Parent()) {
        path[--i] = n;
    }
    return count;
}

// Whether drawing order (the tree, a node's own components before its children) reaches a after b:
// of two colliders at the same depth, the later one is on top.
bool DrawnAfter(const TouchCollider& a, const TouchCollider& b, const World& world) {
    const Node& na = *a.GetNode();
    const Node& nb = *b.GetNode();
    if (&na == &nb) {
        return ComponentIndex(na, a) > ComponentIndex(nb, b);
    }
    std::array<const Node*, 64> pa{};
    std::array<const Node*, 64> pb{};
    const std::size_t ca = PathFromRoot(na, pa);
    const std::size_t cb = PathFromRoot(nb, pb);
    std::size_t i = 0;
    // Skips the ancestors both share; `i` ends where the paths part. For root/panel/ok and
    // root/panel/cancel that is 2, and the two siblings there decide.
    while (i < ca && i < cb && pa[i] == pb[i]) {
        ++i;
    }
    if (i == ca) {
        return false;  // a's node holds b's: its own components come first
    }
    if (i == cb) {
        return true;
    }
    if (i == 0) {
        const std::vector<Node*> roots = world.RootNodes();
        const auto ra = std::find(roots.begin(), roots.end(), pa[0]);
        const auto rb = std::find(roots.begin(), roots.end(), pb[0]);
        return ra > rb;
    }
    return pa[i]->SiblingIndex() > pb[i]->SiblingIndex();
}

// Runs a collider's handlers through World::Guarded, with the signal's name and the collider
// passed along. Args is deduced from the signal and again from the values, so the types must match
// exactly: OnPress takes true, not 1.
template <typename... Args>
void Raise(const char* what, TouchCollider* target, const Signal<Args...>& signal, Args... args) {
    World::Guarded(what, target, [&] { signal.Raise(args...); });
}

}  // namespace

Input& Input::Instance() {
    static Input input;
    return input;
}

// Drops the gesture without raising anything: a collider pressed at this moment gets neither its
// release nor a drag end.
void Input::Reset() {
    queue_.clear();
    script_.clear();
    touches_.clear();
    fingerIds_.clear();
    mouseDown_ = false;
    gestureFinger_ = -1;
    pressed_.Reset();
    dragging_ = false;
    backDown_ = false;
    typedText_.clear();
    backspaces_ = 0;
    submit_ = false;
    fingerDown_ = false;
    controls_.clear();
}

// --- feeding ------------------------------------------------------------------------------

void Input::InjectDown(int finger, Vec2 screen) {
    queue_.push_back({Kind::Down, finger, screen});
}
void Input::InjectMove(int finger, Vec2 screen) {
    queue_.push_back({Kind::Move, finger, screen});
}
void Input::InjectUp(int finger, Vec2 screen) {
    queue_.push_back({Kind::Up, finger, screen});
}
void Input::InjectBack() {
    queue_.push_back({Kind::Back});
}
void Input::InjectText(const std::string& utf8) {
    queue_.push_back({Kind::Text, 0, {}, utf8});
}
void Input::InjectKey(int key) {
    queue_.push_back({Kind::Key, 0, {}, {}, key});
}
void Input::InjectControl(Control control, ControlDevice device) {
    // A control borrows the event's fields: the device travels in `finger`, the control in `key`,
    // and Apply casts both back.
    queue_.push_back({Kind::Control, static_cast<int>(device), {}, {}, static_cast<int>(control)});
}

void Input::QueueTap(Vec2 screen, int finger) {
    script_.push_back({{{Kind::Down, finger, screen}}});
    script_.push_back({{{Kind::Up, finger, screen}}});
}

// Each script entry is one frame. Every stretch of the path takes framesPerPoint frames, the last
// of them on the point itself. Three points at 2 frames each give 1 down, 4 moves and 1 up, six
// frames in all; a single point gives just down and up, as a tap does.
void Input::QueueDrag(const std::vector<Vec2>& path, int framesPerPoint, int finger) {
    if (path.empty()) {
        return;
    }
    framesPerPoint = std::max(framesPerPoint, 1);
    script_.push_back({{{Kind::Down, finger, path.front()}}});
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vec2 from = path[i - 1];
        for (int f = 1; f <= framesPerPoint; ++f) {
            const Vec2 p = Vec2::Lerp(from, path[i], static_cast<float>(f) / framesPerPoint);
            script_.push_back({{{Kind::Move, finger, p}}});
        }
    }
    script_.push_back({{{Kind::Up, finger, path.back()}}});
}

// Gives an SDL finger an id of its own on first sight. The entry goes when the finger lifts while
// nextFinger_ goes on counting, so the next touch gets a new id even if SDL uses its own again.
int Input::FingerFor(std::int64_t touchId, std::int64_t fingerId) {
    for (const auto& k : fingerIds_) {
        if (k.touch == touchId && k.finger == fingerId) {
            return k.id;
        }
    }
    fingerIds_.push_back({touchId, fingerId, nextFinger_});
    return nextFinger_++;
}

bool Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as a mouse; the real touch events are used instead.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                mouseDown_ = true;
                InjectDown(kMouseFinger,
                           {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID && mouseDown_) {
                InjectMove(kMouseFinger,
                           {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            }
            return true;
        case SDL_MOUSEBUTTONUP:
            // A release whose press was not passed on, or was cancelled when the window lost
            // focus, is dropped.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
                mouseDown_) {
                mouseDown_ = false;
                InjectUp(kMouseFinger,
                         {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // And the other way round: touches SDL makes up from the mouse are not real fingers.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                return true;
            }
            const Camera& camera = Camera::Main();
            // SDL gives finger positions as fractions of the window, so they are scaled to the
            // camera's screen size: 0.5 on a screen 1080 wide is 540.
            const Vec2 p{event.tfinger.x * camera.ScreenWidth(), event.tfinger.y * camera.ScreenHeight()};
            const int finger = FingerFor(event.tfinger.touchId, event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                InjectDown(finger, p);
            } else if (event.type == SDL_FINGERMOTION) {
                InjectMove(finger, p);
            } else {
                InjectUp(finger, p);
                std::erase_if(fingerIds_, [finger](const FingerKey& k) { return k.id == finger; });
            }
            return true;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = event.key.keysym.sym;
            Control arrow{};
            if (ArrowControl(key, arrow)) {
                InjectControl(arrow, kKeyboard);
                return true;
            }
            if (event.key.repeat == 0) {
                // Matched by place and without returning, so one key can act twice: on a US layout
                // 1 queues Slot1 here and Digit1 below, and R queues Lane4 and LetterR.
                for (const KeyControl& k : kPlaceKeys) {
                    if (k.scancode == event.key.keysym.scancode) {
                        InjectControl(k.control, kKeyboard);
                    }
                }
            }
            if ((key == SDLK_ESCAPE || key == SDLK_AC_BACK) && event.key.repeat == 0) {
                InjectBack();
            } else if (key == SDLK_BACKSPACE) {
                // Key repeats pass here, so that holding backspace goes on deleting; back, return
                // and the keys below count once a press.
                InjectKey(Backspace);
            } else if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && event.key.repeat == 0) {
                InjectKey(Return);
                InjectControl(Control::Confirm, kKeyboard);
            } else if (event.key.repeat == 0) {
                // Text fields get their characters from the text events; these only steer a replay.
                switch (key) {
                    case SDLK_SPACE:
                        InjectKey(Space);
                        break;
                    case SDLK_1:
                        InjectKey(Digit1);
                        break;
                    case SDLK_2:
                        InjectKey(Digit2);
                        break;
                    case SDLK_4:
                        InjectKey(Digit4);
                        break;
                    case SDLK_r:
                        InjectKey(LetterR);
                        break;
                    default:
                        break;
                }
            }
            return true;
        }
        case SDL_TEXTINPUT:
            InjectText(event.text.text);
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Fingers lifted while the window was away would never be reported.
                mouseDown_ = false;
                queue_.push_back({Kind::Cancel});
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                Camera::Main().SetScreenSize(event.window.data1, event.window.data2);
            }
            return false;
        default:
            return false;
    }
}

// --- the frame ------------------------------------------------------------------------------

Touch* Input::Find(int finger) {
    for (auto& t : touches_) {
        if (t.fingerId == finger) {
            return &t;
        }
    }
    return nullptr;
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        return {};
    }
    return touches_[static_cast<std::size_t>(index)];
}

void Input::BeginFrame(World& world) {
    // A touch that ended stays listed for the rest of its frame, so that readers can see the Ended
    // or Canceled phase; it goes only here, at the start of the next one.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    lastFramePositions_.clear();
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
    }
    backDown_ = false;
    typedText_.clear();
    backspaces_ = 0;
    submit_ = false;
    fingerDown_ = false;
    keysDown_ = 0;
    controls_.clear();

    if (!script_.empty()) {
        // One step a frame, put behind whatever is already queued, so scripted input takes the
        // same path as real input.
        for (auto& e : script_.front().events) {
            queue_.push_back(std::move(e));
        }
        script_.pop_front();
    }
    if (queue_.empty()) {
        // Most frames: nothing came in, so no finger moved.
        for (auto& t : touches_) {
            t.deltaPosition = {};
        }
        return;
    }
    // The frame's events are applied from a buffer of their own: a handler may queue new ones for
    // the next frame. Both buffers keep their room between frames.
    applying_.swap(queue_);
    before_.clear();
    for (const auto& t : touches_) {
        before_.emplace_back(t.fingerId, t.position);
    }
    for (const Event& e : applying_) {
        Apply(world, e);
    }
    applying_.clear();
    // The movement of the whole frame, however many moves it had: from x 100 by way of 110 to 125
    // is 25. A finger that was not down before this frame is not in before_ and keeps zero.
    for (auto& t : touches_) {
        t.deltaPosition = {};
        for (const auto& [id, p] : before_) {
            if (id == t.fingerId) {
                t.deltaPosition = t.position - p;
            }
        }
    }
}

void Input::Apply(World& world, const Event& e) {
    switch (e.kind) {
        case Kind::Down: {
            Touch* t = Find(e.finger);
            // A second down for a finger still held is taken as a move, so a finger keeps one
            // entry and its gesture does not start again.
            if (t != nullptr && t->phase != TouchPhase::Ended && t->phase != TouchPhase::Canceled) {
                Apply(world, {Kind::Move, e.finger, e.position});
                return;
            }
            // Lifted and down again within one frame: the finished entry makes way for the new
            // one, and the frame shows only Began.
            if (t != nullptr) {
                std::erase_if(touches_, [&](const Touch& x) { return x.fingerId == e.finger; });
            }
            touches_.push_back({e.finger, e.position, {}, TouchPhase::Began});
            fingerDown_ = true;
            // The gesture belongs to one finger. Others are only listed as touches, and one that
            // is already down does not take over when the first lifts.
            if (gestureFinger_ < 0) {
                PressBegan(world, e.finger, e.position);
            }
            return;
        }
        case Kind::Move: {
            Touch* t = Find(e.finger);
            if (t == nullptr || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
                return;
            }
            t->position = e.position;
            // Began is kept for the whole frame the finger came down in; otherwise a quick move
            // would hide the press from readers of the phase.
            if (t->phase != TouchPhase::Began) {
                t->phase = TouchPhase::Moved;
            }
            if (e.finger == gestureFinger_) {
                PressMoved(e.finger, e.position);
            }
            return;
        }
        case Kind::Up: {
            Touch* t = Find(e.finger);
            if (t == nullptr || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
                return;
            }
            // The last stretch counts as movement before the release: a finger reported far away
            // only on lifting crosses the drag threshold here and so ends as a drag, not a tap.
            if (e.finger == gestureFinger_ && t->position != e.position) {
                t->position = e.position;
                PressMoved(e.finger, e.position);
            }
            t->position = e.position;
            t->phase = TouchPhase::Ended;
            if (e.finger == gestureFinger_) {
                PressEnded(world, e.finger, e.position, false);
            }
            return;
        }
        case Kind::Cancel:
            for (auto& t : touches_) {
                if (t.phase != TouchPhase::Ended) {
                    t.phase = TouchPhase::Canceled;
                }
            }
            // A cancel brings no position of its own, so the gesture's last one is passed; the
            // flag rules out a tap.
            if (gestureFinger_ >= 0) {
                PressEnded(world, gestureFinger_, gestureLast_, true);
            }
            return;
        case Kind::Back:
            backDown_ = true;
            return;
        case Kind::Text:
            typedText_ += e.text;
            return;
        case Kind::Key:
            if (e.key == Backspace) {
                // A backspace after typed text in the same frame takes back that text first.
                if (!typedText_.empty()) {
                    // Takes off one whole UTF-8 character: bytes of the form 10xxxxxx continue a
                    // character, so `cut` walks back to its first byte. For the two bytes C3 A9 it
                    // goes from A9 to C3, and both are erased.
                    std::size_t cut = typedText_.size() - 1;
                    while (cut > 0 && (static_cast<unsigned char>(typedText_[cut]) & 0xC0) == 0x80) {
                        --cut;
                    }
                    typedText_.erase(cut);
                } else {
                    ++backspaces_;
                }
            } else if (e.key == Return) {
                submit_ = true;
            } else if (e.key > Return && e.key <= LetterR) {
                // One bit per key. The check depends on the order of the key values: only those
                // after Return and up to LetterR are recorded.
                keysDown_ |= 1u << e.key;
            }
            return;
        case Kind::Control:
            controls_.push_back({static_cast<Control>(e.key), static_cast<ControlDevice>(e.finger)});
            return;
    }
}

bool Input::HasControls(unsigned devices) const {
    return std::any_of(controls_.begin(), controls_.end(),
                       [devices](const ControlPress& p) { return !p.taken && (p.device & devices) != 0; });
}

int Input::TakeControls(unsigned devices) {
    int taken = 0;
    ForEachUntaken(devices, [&taken](const ControlPress&) { ++taken; });
    return taken;
}

// Takes the first match only, so a control pressed twice in a frame is still there for a second
// call. The mark keeps later readers from acting on the same press.
bool Input::TakeControl(Control control, unsigned devices) {
    for (ControlPress& press : controls_) {
        if (!press.taken && press.control == control && (press.device & devices) != 0) {
            press.taken = true;
            return true;
        }
    }
    return false;
}

// Plays a whole press and tap for a choice made without touching, in the order a finger's tap
// gives. Does nothing while a finger's gesture is under way, so the two do not overlap.
void Input::PressWithoutFinger(TouchCollider& collider) {
    if (gestureFinger_ >= 0 || !collider.Hittable()) {
        return;
    }
    OnAnyPress.Raise(&collider);
    Raise("OnPress", &collider, collider.OnPress, true);
    Raise("OnPress", &collider, collider.OnPress, false);
    Raise("OnTap", &collider, collider.OnTap);
}

void Input::PressBegan(World& world, int finger, Vec2 screen) {
    gestureFinger_ = finger;
    gestureStart_ = screen;
    gestureLast_ = screen;
    dragging_ = false;
    TouchCollider* hit = Raycast(world, screen);
    pressed_ = hit;
    // Listeners get null for a press on empty space.
    OnAnyPress.Raise(hit);
    // Read back from pressed_ instead of using `hit`, since a listener of OnAnyPress may have
    // emptied it, for instance by calling Reset.
    if (TouchCollider* c = pressed_.Get()) {
        Raise("OnPress", c, c->OnPress, true);
    }
}

void Input::PressMoved(int /*finger*/, Vec2 screen) {
    const float ppu = Camera::Main().PixelsPerUnit();
    if (!dragging_) {
        // The threshold is in world units and is turned into pixels here. Until it is crossed
        // gestureLast_ stays at the start, so the first OnDrag carries the whole way from there.
        // Once it is crossed, going back does not undo the drag.
        if (Vec2::Distance(screen, gestureStart_) <= kDragThreshold * ppu) {
            return;
        }
        dragging_ = true;
        if (TouchCollider* c = pressed_.Get()) {
            Raise("OnDragStart", c, c->OnDragStart);
        }
    }
    const Vec2 d = screen - gestureLast_;
    gestureLast_ = screen;
    if (TouchCollider* c = pressed_.Get()) {
        // Pixels become world units, with y turned over because the screen's runs down: at 100
        // pixels per unit, a move of 50 right and 20 up is d = (50, -20) and gives (0.5, 0.2).
        Raise("OnDrag", c, c->OnDrag, Vec2{d.x / ppu, -d.y / ppu});
    }
}

void Input::PressEnded(World& world, int /*finger*/, Vec2 screen, bool cancelled) {
    // The collider and the drag flag are kept in locals because the gesture is closed before
    // anything is raised: a handler already finds no finger pressing and can, for example, use
    // PressWithoutFinger.
    TouchCollider* c = pressed_.Get();
    const bool wasDragging = dragging_;
    gestureFinger_ = -1;
    dragging_ = false;
    pressed_.Reset();
    if (c != nullptr) {
        Raise("OnPress", c, c->OnPress, false);
    }
    // A drag gets its end even when cancelled. A tap needs a release without drag or cancel, with
    // the pressed collider still on top at that point. The cast for it runs after OnPress, so a
    // handler that deactivates the node on release also prevents the tap.
    if (wasDragging) {
        if (c != nullptr) {
            Raise("OnDragEnd", c, c->OnDragEnd);
        }
    } else if (!cancelled && c != nullptr && Raycast(world, screen) == c) {
        Raise("OnTap", c, c->OnTap);
    }
}

TouchCollider* Input::PressedCollider() const {
    return pressed_.Get();
}

TouchCollider* Input::Raycast(Vec2 screen) const {
    World* world = World::CurrentOrNull();
    return world != nullptr ? Raycast(*world, screen) : nullptr;
}

TouchCollider* Input::Raycast(World& world, Vec2 screen) const {
    const Vec2 point = Camera::Main().ScreenToWorld(screen);
    TouchCollider* best = nullptr;
    int bestDepth = 0;
    for (TouchCollider* collider : TouchCollider::Live()) {
        const Node* node = collider->GetNode();
        if (node == nullptr || &node->GetWorld() != &world || !collider->Hittable() ||
            !collider->ContainsWorldPoint(point)) {
            continue;
        }
        int depth = 0;
        if (!Reachable(*node, depth)) {
            continue;
        }
        // The greater depth wins; at equal depth it is the collider drawn later, the one seen on
        // top. Two overlapping buttons of depth 5 are thus settled by the tree and not by their
        // order in the list.
        if (best == nullptr || depth > bestDepth ||
            (depth == bestDepth && DrawnAfter(*collider, *best, world))) {
            best = collider;
            bestDepth = depth;
        }
    }
    return best;
}

}  // namespace Platform
