#include "platform/physics/Space.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "platform/physics/CollisionLayers.h"
#include "platform/physics/PhysicsUnits.h"

namespace Platform::Physics {

namespace {

Body* BodyOf(b2Fixture* fixture) {
    return reinterpret_cast<Body*>(fixture->GetUserData().pointer);
}
}  // namespace

// Box2D calls these from inside Step (and from fixture or body destruction); they only record.
class Space::Listener : public b2ContactListener {
public:
    explicit Listener(Space& space) : space_(space) {}
    void BeginContact(b2Contact* contact) override {
        space_.RecordContact(BodyOf(contact->GetFixtureA()), BodyOf(contact->GetFixtureB()),
                             ContactPhase::Begin);
    }
    void EndContact(b2Contact* contact) override {
        space_.RecordContact(BodyOf(contact->GetFixtureA()), BodyOf(contact->GetFixtureB()),
                             ContactPhase::End);
    }

private:
    Space& space_;
};

Space::Space()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))), listener_(std::make_unique<Listener>(*this)) {
    world_->SetContactListener(listener_.get());
    world_->SetAllowSleeping(false);
    // Bulls move a few units a step against boxes tens of units long: no tunnelling to guard against.
    world_->SetContinuousPhysics(false);
    events_.reserve(64);
    layersVersion_ = CollisionLayers::Instance().Version();
}

Space::~Space() {
    // The world takes its bodies with it; nothing may be reported while it goes.
    world_->SetContactListener(nullptr);
    bodies_.clear();
    world_.reset();
}

Body& Space::CreateBody(BodyType type, Vec2 position) {
    b2BodyDef def;
    switch (type) {
        case BodyType::Static:
            def.type = b2_staticBody;
            break;
        case BodyType::Kinematic:
            def.type = b2_kinematicBody;
            break;
        case BodyType::Dynamic:
            def.type = b2_dynamicBody;
            break;
    }
    def.position = b2Vec2(position.x * kMetresPerUnit, position.y * kMetresPerUnit);
    def.fixedRotation = true;
    def.allowSleep = false;
    b2Body* raw = world_->CreateBody(&def);
    auto body = std::make_unique<Body>(Body::Passkey{}, *this, raw, type);
    raw->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(body.get());
    bodies_.push_back(std::move(body));
    return *bodies_.back();
}

void Space::DestroyBody(Body& body) {
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& p) { return p.get() == &body; });
    if (it == bodies_.end()) {
        return;
    }
    world_->DestroyBody(body.body_);
    std::erase_if(events_, [&](const ContactEvent& e) { return e.a == &body || e.b == &body; });
    bodies_.erase(it);
}

void Space::RecordContact(Body* a, Body* b, ContactPhase phase) {
    if (a == nullptr || b == nullptr) {
        return;
    }
    events_.push_back(ContactEvent{a, b, phase});
}

void Space::RefilterAll() {
    for (auto& body : bodies_) {
        body->ApplyFilter();
    }
}

void Space::Step(float dt) {
    const auto version = CollisionLayers::Instance().Version();
    if (version != layersVersion_) {
        layersVersion_ = version;
        RefilterAll();
    }
    ++steps_;
    // An empty lane has nothing to move or touch; skipping its step spares Box2D's per-step timers
    // and bookkeeping, and the next step with bodies behaves just the same.
    if (world_->GetBodyCount() == 0) {
        return;
    }
    for (auto& body : bodies_) {
        body->BeforeStep();
    }
    world_->Step(dt, velocityIterations_, positionIterations_);
    for (auto& body : bodies_) {
        body->AfterStep();
    }
}

void Space::SetSolverIterations(int velocity, int position) {
    velocityIterations_ = std::max(velocity, 1);
    positionIterations_ = std::max(position, 1);
}

void Space::TakeEvents(std::vector<ContactEvent>& out) {
    out.clear();
    out.swap(events_);
}

}  // namespace Platform::Physics
