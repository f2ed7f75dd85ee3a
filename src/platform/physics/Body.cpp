#include "platform/physics/Body.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/PhysicsUnits.h"
#include "platform/physics/Space.h"

namespace Platform::Physics {

namespace {

b2Vec2 ToMetres(Vec2 v) {
    return {v.x * kMetresPerUnit, v.y * kMetresPerUnit};
}
Vec2 ToUnits(const b2Vec2& v) {
    return {v.x * kUnitsPerMetre, v.y * kUnitsPerMetre};
}

// Box2D polygons carry a skin of b2_polygonRadius around their core and touch when the skins meet.
// The core is shrunk by the skin so that contact begins where the boxes as given meet, not one
// unit early on each side.
float CoreHalfExtent(float size) {
    return std::max(std::fabs(size) * 0.5f * kMetresPerUnit - b2_polygonRadius, b2_linearSlop);
}

}  // namespace

Body::Body(Passkey, Space& space, b2Body* body, BodyType type) : space_(&space), body_(body), type_(type) {
    lockedX_ = body_->GetPosition().x;
    ApplyMass();
}

Body::~Body() = default;  // the Space destroys the b2Body

Vec2 Body::Position() const {
    return ToUnits(body_->GetPosition());
}

void Body::SetPosition(Vec2 position) {
    const b2Vec2 p = ToMetres(position);
    if (lockX_) {
        lockedX_ = p.x;
    }
    body_->SetTransform(p, 0.0f);
}

Vec2 Body::Velocity() const {
    return ToUnits(body_->GetLinearVelocity());
}

void Body::SetVelocity(Vec2 velocity) {
    body_->SetLinearVelocity(ToMetres(velocity));
}

void Body::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Warn("physics: ignoring mass {}", mass);
        return;
    }
    mass_ = mass;
    ApplyMass();
}

void Body::ApplyMass() {
    if (type_ != BodyType::Dynamic) {
        return;
    }
    // The mass sits at the body's origin whatever the box's centre: the bull's force acts there and
    // rotation is fixed, so the inertia never matters.
    b2MassData data;
    data.mass = mass_;
    data.center = b2Vec2(0.0f, 0.0f);
    data.I = 0.0f;
    body_->SetMassData(&data);
}

void Body::SetLockX(bool lock) {
    lockX_ = lock;
    if (lock) {
        lockedX_ = body_->GetPosition().x;
    }
}

void Body::SetBox(Vec2 size, Vec2 centre) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
        RemoveBox();
        boxSize_ = size;
        boxCentre_ = centre;
        return;
    }
    boxSize_ = size;
    boxCentre_ = centre;
    const float hx = CoreHalfExtent(size.x);
    const float hy = CoreHalfExtent(size.y);
    const b2Vec2 c = ToMetres(centre);
    if (fixture_ != nullptr) {
        // Same fixture, new polygon: Box2D keeps the contact and re-evaluates it at the next step,
        // so bodies that still touch report nothing. Only the broad-phase box needs refreshing.
        auto* polygon = static_cast<b2PolygonShape*>(fixture_->GetShape());
        polygon->SetAsBox(hx, hy, c, 0.0f);
        Resync();
        return;
    }
    b2PolygonShape polygon;
    polygon.SetAsBox(hx, hy, c, 0.0f);
    b2FixtureDef def;
    def.shape = &polygon;
    def.density = 0.0f;  // the mass is set explicitly
    def.friction = 0.0f;
    def.restitution = 0.0f;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    fixture_ = body_->CreateFixture(&def);
    ApplyFilter();
    ApplyMass();  // CreateFixture recomputed the mass from the density
}

void Body::RemoveBox() {
    if (fixture_ == nullptr) {
        return;
    }
    // Contacts of the fixture end here (a real end: the body has left the physics).
    body_->DestroyFixture(fixture_);
    fixture_ = nullptr;
    ApplyMass();
}

void Body::Resync() {
    // SetTransform to the same place re-synchronises the fixture's broad-phase proxy with its new
    // polygon (Box2D only does that itself for moving bodies) and looks for new overlaps.
    body_->SetTransform(body_->GetPosition(), body_->GetAngle());
}

void Body::SetLayer(int layer) {
    if (!CollisionLayers::IsValidLayer(layer)) {
        Log::Warn("physics: ignoring collision layer {}", layer);
        return;
    }
    layer_ = layer;
    ApplyFilter();
}

void Body::ApplyFilter() {
    if (fixture_ == nullptr) {
        return;
    }
    const auto& layers = CollisionLayers::Instance();
    b2Filter filter;
    filter.categoryBits = layers.CategoryBits(layer_);
    filter.maskBits = layers.MaskBits(layer_);
    const b2Filter& current = fixture_->GetFilterData();
    if (current.categoryBits != filter.categoryBits || current.maskBits != filter.maskBits) {
        fixture_->SetFilterData(filter);
    }
}

bool Body::Enabled() const {
    return body_->IsEnabled();
}

void Body::SetEnabled(bool enabled) {
    body_->SetEnabled(enabled);
}

void Body::BeforeStep() {
    if (type_ != BodyType::Dynamic || !body_->IsEnabled()) {
        return;
    }
    b2Vec2 v = body_->GetLinearVelocity();
    if (clearLaneVelocity_) {
        v.y = 0.0f;
    }
    if (lockX_) {
        v.x = 0.0f;
    }
    body_->SetLinearVelocity(v);
    if (force_.x != 0.0f || force_.y != 0.0f) {
        body_->ApplyForceToCenter(b2Vec2(force_.x * kNewtonsPerForceUnit, force_.y * kNewtonsPerForceUnit),
                                  true);
    }
}

void Body::AfterStep() {
    if (!lockX_ || type_ == BodyType::Static) {
        return;
    }
    const b2Vec2 p = body_->GetPosition();
    if (p.x != lockedX_) {
        body_->SetTransform(b2Vec2(lockedX_, p.y), 0.0f);
    }
    const b2Vec2 v = body_->GetLinearVelocity();
    if (v.x != 0.0f) {
        body_->SetLinearVelocity(b2Vec2(0.0f, v.y));
    }
}

}  // namespace Platform::Physics
