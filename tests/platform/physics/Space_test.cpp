/*
 * Exercises the physics space directly, without scene nodes: bodies are made in a Space, stepped
 * at a fixed rate, and read back through their positions and the contact events each step leaves.
 * Most tests build their bodies with MakeBull and tally events with StepAndCount, which steps and
 * collects in one loop. Together they pin down the motion rule, when a contact begins and ends,
 * how layers mask pairs, and what is left after bodies are destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/CollisionLayers.h"
#include "platform/physics/PhysicsUnits.h"
#include "platform/physics/Space.h"

namespace Platform::Physics {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// A bull-like body: dynamic, held on the lane axis, lane velocity cleared every step.
Body& MakeBull(Space& space, float y, float mass, float force, Vec2 size = {35, 40}) {
    // The space owns the body, so the returned reference is good until DestroyBody or the end of
    // the space.
    Body& b = space.CreateBody(BodyType::Dynamic, {0, y});
    b.SetMass(mass);
    b.SetLockX(true);
    // With the velocity cleared each step, a constant force gives a constant speed instead of a
    // growing one: 120 at mass 50 is 2.4 units every step.
    b.SetClearsLaneVelocity(true);
    b.SetConstantForce({0, force});
    b.SetBox(size, {0, 0});
    return b;
}

struct Counts {
    int begins = 0;
    int ends = 0;
};

// Counts the begin and end events over a number of steps. Without a pair it counts them all. With
// one it accepts the two bodies in either order, since an event may name either of them first.
Counts StepAndCount(Space& space, int steps, const Body* a = nullptr, const Body* b = nullptr) {
    Counts c;
    std::vector<ContactEvent> events;
    for (int i = 0; i < steps; ++i) {
        space.Step(kDt);
        // Taken after each step, and the vector then holds just the new events, so reusing it
        // counts nothing twice.
        space.TakeEvents(events);
        for (const auto& e : events) {
            if (a != nullptr && !((e.a == a && e.b == b) || (e.a == b && e.b == a))) {
                continue;
            }
            (e.phase == ContactPhase::Begin ? c.begins : c.ends)++;
        }
    }
    return c;
}

TEST(PhysicsSpace, FreeBodyMovesForceOverMassUnitsEveryStep) {
    struct Case {
        float force;
        float mass;
    };
    for (const Case& c : {Case{120, 50}, Case{-80, 20}, Case{30, 90}}) {
        Space space;
        Body& bull = MakeBull(space, 100, c.mass, c.force);
        for (int i = 1; i <= 30; ++i) {
            space.Step(kDt);
            // Expected to grow in a straight line: 120 / 50 gives 102.4 after one step and 172
            // after thirty. The tolerance grows with i because rounding errors add up.
            EXPECT_NEAR(bull.Position().y, 100 + i * c.force / c.mass, 1e-3 * i) << c.force << "/" << c.mass;
        }
        // The reading between steps is that step's speed in units per second.
        EXPECT_NEAR(bull.Velocity().y, kStepsPerSecond * c.force / c.mass, 1e-2);
        EXPECT_FLOAT_EQ(bull.Position().x, 0.0f);
    }
}

TEST(PhysicsSpace, PushingPairSharesTheNetForceOverTheTotalMass) {
    // Blue pushes up with 200 at mass 40, red pushes down with 60 at mass 100, boxes touching.
    Space space;
    Body& blue = MakeBull(space, 0, 40, 200);
    Body& red = MakeBull(space, 40, 100, -60);
    // Lets the contact settle first, so the average below is taken from steady pushing.
    StepAndCount(space, 30);
    const float y0 = blue.Position().y;
    StepAndCount(space, 60);
    const float perStep = (blue.Position().y - y0) / 60.0f;
    // 140 of net force over a total mass of 140 is 1 unit a step.
    EXPECT_NEAR(perStep, (200.0f - 60.0f) / (40.0f + 100.0f), 0.02f);
    // They stay pressed together: the gap between the boxes is at most the solver's slop.
    EXPECT_NEAR(red.Position().y - blue.Position().y, 40.0f, 1.0f);
    EXPECT_FLOAT_EQ(blue.Position().x, 0.0f);
    EXPECT_FLOAT_EQ(red.Position().x, 0.0f);
}

TEST(PhysicsSpace, EachTouchingPairBeginsOnceAndEventsWaitForTheStep) {
    // A chain of three pushed together and a fourth far away.
    Space space;
    // Neighbours start 45 apart with boxes 40 deep, a gap of 5 that 100 / 50 = 2 units a step soon
    // closes from both ends. The middle body keeps the outer two apart.
    Body& a = MakeBull(space, 0, 50, 100);
    Body& b = MakeBull(space, 45, 50, 0);
    Body& c = MakeBull(space, 90, 50, -100);
    Body& far = MakeBull(space, 1000, 50, 0);
    EXPECT_TRUE(space.PendingEvents().empty());

    std::vector<ContactEvent> all;
    std::vector<ContactEvent> events;
    for (int i = 0; i < 120; ++i) {
        space.Step(kDt);
        space.TakeEvents(events);
        all.insert(all.end(), events.begin(), events.end());
    }
    auto count = [&](const Body& x, const Body& y, ContactPhase phase) {
        int n = 0;
        for (const auto& e : all) {
            if (e.phase == phase && ((e.a == &x && e.b == &y) || (e.a == &y && e.b == &x))) {
                ++n;
            }
        }
        return n;
    };
    EXPECT_EQ(count(a, b, ContactPhase::Begin), 1);
    EXPECT_EQ(count(b, c, ContactPhase::Begin), 1);
    EXPECT_EQ(count(a, c, ContactPhase::Begin), 0);
    EXPECT_EQ(count(a, far, ContactPhase::Begin), 0);
    // Two events in total also rules out any end, any repeat and any contact with the far body.
    EXPECT_EQ(all.size(), 2u);
}

TEST(PhysicsSpace, ResizingATouchingBoxInPlaceReportsNothing) {
    // Each change keeps the front face (y = 20 of body a) where it is, so the boxes keep touching.
    struct Resize {
        Vec2 size;
        Vec2 centre;
    };
    Space space;
    Body& a = MakeBull(space, 0, 50, 100);
    Body& b = MakeBull(space, 40, 50, -100);
    EXPECT_EQ(StepAndCount(space, 20, &a, &b).begins, 1);
    // The front is centre + size / 2 = 20 each time: 10 + 10, -10 + 30, 5 + 15 and 0 + 20. The
    // width changes too, and that must not break the contact either.
    for (const Resize& r : {Resize{{35, 20}, {0, 10}}, Resize{{35, 60}, {0, -10}}, Resize{{20, 30}, {0, 5}},
                            Resize{{35, 40}, {0, 0}}}) {
        a.SetBox(r.size, r.centre);
        const Counts c = StepAndCount(space, 10, &a, &b);
        EXPECT_EQ(c.begins, 0) << r.size.y;
        EXPECT_EQ(c.ends, 0) << r.size.y;
        EXPECT_EQ(a.BoxSize(), r.size);
    }
}

TEST(PhysicsSpace, AGapThatOpensAndClosesIsANewContact) {
    // One way to part a touching pair and the matching way to bring it together again. The lambdas
    // capture nothing, which lets them convert to plain function pointers.
    struct Case {
        const char* how;
        void (*open)(Body&);
        void (*close)(Body&);
    };
    const Case cases[] = {
        {"teleport",
         [](Body& b) {
             // At 80 the lower face is at 60, 40 clear of the other box's front at 20.
             b.SetPosition({0, 80});
         },
         [](Body& b) {
             b.SetPosition({0, 39});
         }},
        {"shrink away",
         [](Body& b) {
             // The body stays near 39 but its box now starts at 39 + 15 - 5 = 49, which leaves
             // about 29 units of gap.
             b.SetBox({35, 10}, {0, 15});
         },
         [](Body& b) {
             b.SetBox({35, 40}, {0, 0});
         }},
        {"collider removed",
         [](Body& b) {
             // A zero size removes the box, and that has to end the contact just as a move would.
             b.SetBox({0, 0}, {0, 0});
         },
         [](Body& b) {
             b.SetBox({35, 40}, {0, 0});
         }},
    };
    for (const Case& c : cases) {
        Space space;
        Body& a = MakeBull(space, 0, 50, 0);
        Body& b = MakeBull(space, 39, 50, 0);
        EXPECT_EQ(StepAndCount(space, 5, &a, &b).begins, 1) << c.how;
        c.open(b);
        Counts opened = StepAndCount(space, 5, &a, &b);
        EXPECT_EQ(opened.ends, 1) << c.how;
        EXPECT_EQ(opened.begins, 0) << c.how;
        c.close(b);
        Counts closed = StepAndCount(space, 5, &a, &b);
        EXPECT_EQ(closed.begins, 1) << c.how;
        EXPECT_EQ(closed.ends, 0) << c.how;
    }
}

TEST(PhysicsSpace, ContactBeginsWhereTheBoxesAsGivenMeet) {
    // Box2D's polygon skin is hidden: 1 unit apart is no contact, overlapping by 1 unit is.
    for (float gap : {1.0f, -1.0f}) {
        Space space;
        Body& a = MakeBull(space, 0, 50, 0);
        // The front of the first box is at 20, and the second box starts at 21 or at 19.
        Body& b = MakeBull(space, 40 + gap, 50, 0);
        EXPECT_EQ(StepAndCount(space, 2, &a, &b).begins, gap < 0 ? 1 : 0) << gap;
    }
}

TEST(PhysicsSpace, IgnoredLayersDoNotTouchUntilTheTableChangesBack) {
    auto& layers = CollisionLayers::Instance();
    // The table is shared by the whole process, so the test clears it before and after.
    layers.Reset();
    const int blue = layers.DefineLayer("BlueBull");
    const int red = layers.DefineLayer("RedBull");
    ASSERT_GT(blue, 0);
    ASSERT_GT(red, blue);
    EXPECT_EQ(layers.DefineLayer("BlueBull"), blue);
    EXPECT_FALSE(layers.IgnoreLayerCollision("BlueBull", "Nope"));
    // Named in the other order than the lookup below, as ignoring a pair works both ways.
    ASSERT_TRUE(layers.IgnoreLayerCollision("RedBull", "BlueBull"));
    EXPECT_TRUE(layers.GetIgnoreLayerCollision(blue, red));
    EXPECT_FALSE(layers.GetIgnoreLayerCollision(blue, blue));

    Space space;
    Body& a = MakeBull(space, 0, 50, 0);
    Body& b = MakeBull(space, 39, 50, 0);
    // On the same layer as the first body but 78 away from it, so those two do not meet.
    Body& c = MakeBull(space, 78, 50, 0);
    a.SetLayer(blue);
    b.SetLayer(red);
    c.SetLayer(blue);
    Counts ab = StepAndCount(space, 5, &a, &b);
    EXPECT_EQ(ab.begins, 0);
    // Same-layer pairs still collide; b and c differ in layer, so that pair is off too.
    layers.IgnoreLayerCollision(blue, red, false);
    ab = StepAndCount(space, 5, &a, &b);
    EXPECT_EQ(ab.begins, 1);
    layers.Reset();
}

TEST(PhysicsSpace, DestroyingABodyDropsItsEvents) {
    Space space;
    Body& a = MakeBull(space, 0, 50, 0);
    Body& b = MakeBull(space, 39, 50, 0);
    // The event is left untaken, so it is still waiting when one of its bodies goes.
    space.Step(kDt);
    ASSERT_EQ(space.PendingEvents().size(), 1u);
    // Events point at their bodies, so a waiting one would keep a dangling pointer. The reference
    // b must not be used from here on.
    space.DestroyBody(b);
    EXPECT_TRUE(space.PendingEvents().empty());
    EXPECT_EQ(space.BodyCount(), 1u);
    // Nothing pushes a any more.
    const float y = a.Position().y;
    space.Step(kDt);
    EXPECT_TRUE(space.PendingEvents().empty());
    EXPECT_FLOAT_EQ(a.Position().y, y);
}

// A lane that stood empty (its steps skipped) plays a new pair exactly as a fresh lane does.
TEST(PhysicsSpace, ALaneLeftEmptyPlaysLikeAFreshOne) {
    Space used;
    Body& first = MakeBull(used, 0, 50, 120);
    Body& second = MakeBull(used, 100, 40, -90);
    // The boxes start 60 apart and close at 2.4 + 2.25 = 4.65 a step, so they meet after about 13
    // steps and the lane has a real contact behind it.
    StepAndCount(used, 60);
    used.DestroyBody(first);
    used.DestroyBody(second);
    StepAndCount(used, 30);
    // 60 + 30: the steps of an empty lane still count.
    EXPECT_EQ(used.StepCount(), 90);

    Space fresh;
    std::vector<Body*> pairs[2];
    for (Space* space : {&used, &fresh}) {
        // The comparison serves as the index: 0 for the used lane, 1 for the fresh one. Both get
        // the same bodies in the same order.
        pairs[space == &fresh].push_back(&MakeBull(*space, 0, 50, 120));
        pairs[space == &fresh].push_back(&MakeBull(*space, 100, 40, -90));
    }
    for (int i = 0; i < 60; ++i) {
        const Counts u = StepAndCount(used, 1);
        const Counts f = StepAndCount(fresh, 1);
        EXPECT_EQ(u.begins, f.begins) << i;
        EXPECT_EQ(u.ends, f.ends) << i;
        for (int k = 0; k < 2; ++k) {
            // Exact equality, because any trace of the earlier pair in the solver could show up as
            // a tiny difference.
            EXPECT_EQ(pairs[0][k]->Position().y, pairs[1][k]->Position().y) << i;
        }
    }
}

}  // namespace
}  // namespace Platform::Physics
