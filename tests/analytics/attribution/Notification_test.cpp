/*
 * Checks Notification's listener equality, its raise order and changes made to the list during a
 * raise. Listeners append text to the shared calls list, so an expected vector shows both who ran
 * and in what order; the tests that compare it clear it first.
 */
#include "analytics/attribution/Notification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orlo::Analytics::Notification;

namespace {

std::vector<std::string> calls;
void Free(int v) {
    calls.push_back("free" + std::to_string(v));
}
void Other(int v) {
    calls.push_back("other" + std::to_string(v));
}

struct Target {
    std::string name;
    void On(int v) { calls.push_back(name + std::to_string(v)); }
    void Off(int v) { calls.push_back(name + "-off" + std::to_string(v)); }
};

}  // namespace

TEST(Notification, ListenersAreEqualWhenTheyAreTheSameFunctionOnTheSameTarget) {
    Target a{"a"}, b{"b"};
    using N = Notification<int>;
    EXPECT_TRUE(N::Listener(&Free) == N::Listener(&Free));
    EXPECT_FALSE(N::Listener(&Free) == N::Listener(&Other));
    EXPECT_TRUE(N::Listener(&a, &Target::On) == N::Listener(&a, &Target::On));
    EXPECT_FALSE(N::Listener(&a, &Target::On) == N::Listener(&b, &Target::On));
    EXPECT_FALSE(N::Listener(&a, &Target::On) == N::Listener(&a, &Target::Off));
    EXPECT_FALSE(N::Listener(nullptr));
}

TEST(Notification, RaisesInOrderAndRemovesByNamingTheListenerAgain) {
    calls.clear();
    Target a{"a"};
    Notification<int> n;
    n.Raise(0);  // nobody listens: nothing happens
    n.Add(&Free);
    n.Add({&a, &Target::On});
    n.Add(&Free);
    n.Raise(1);
    // One Remove takes out one of the two Free entries, so the second raise still records free2.
    n.Remove(&Free);
    n.Remove({&a, &Target::On});
    n.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"free1", "a1", "free1", "free2"}));
}

TEST(Notification, AListenerChangingTheListDuringARaiseCountsFromTheNextOne) {
    calls.clear();
    Notification<int> n;
    // Run is a plain static function with no captures, so it reaches the notification through this
    // static pointer.
    static Notification<int>* self = &n;
    struct Remover {
        static void Run(int v) {
            calls.push_back("remover" + std::to_string(v));
            self->Remove(&Run);
            // Run leaves and Other joins during the first raise, yet Free still runs and Other
            // waits: remover1, free1, then free2, other2.
            self->Add(&Other);
        }
    };
    n.Add(&Remover::Run);
    n.Add(&Free);
    n.Raise(1);
    n.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover1", "free1", "free2", "other2"}));
}
