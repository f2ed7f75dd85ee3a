/*
 * Checks the insertion-ordered parameter dictionary and the Append helper that merges one
 * dictionary or JSON document into another. Append copies entries in source order and raises at
 * the first key the target already has. Entries copied before that stay in place.
 */
#include <gtest/gtest.h>

#include "framework/core/DictionaryExtensions.h"
#include "framework/core/ModelError.h"
#include "platform/json/Json.h"

using Orlo::Core::Document;
using Orlo::Core::DuplicateKeyError;
using Orlo::Core::ParamDict;
using Orlo::Core::DictionaryExtensions::Append;

TEST(ParamDict, KeepsOrderAndRefusesRepeatedAdds) {
    ParamDict d{{"b", 1}, {"a", 2.5f}, {"t", std::string("x")}, {"f", true}, {"n", std::monostate{}}};
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"b", "a", "t", "f", "n"}));
    EXPECT_THROW(d.Add("a", 1), DuplicateKeyError);
    // Set on an existing key replaces the value and keeps its position, so "b" still comes first
    // in Keys and in the JSON.
    d.Set("b", 9);
    EXPECT_EQ(std::get<std::int32_t>(*d.Find("b")), 9);
    EXPECT_EQ(d.Keys().front(), "b");
    EXPECT_TRUE(Orlo::Core::IsNull(*d.Find("n")));
    EXPECT_EQ(Platform::Json::Write(Orlo::Core::ToJson(d)), R"({"b":9,"a":2.5,"t":"x","f":true,"n":null})");
    EXPECT_EQ(Orlo::Core::ToText(*d.Find("f")), "True");
    EXPECT_EQ(Orlo::Core::ToText(Orlo::Core::ParamValue(1.0f)), "1");
    EXPECT_TRUE(d.Remove("a"));
    EXPECT_FALSE(d.ContainsKey("a"));
}

TEST(DictionaryExtensions, AppendsInOrderAndStopsAtAClash) {
    struct Case {
        ParamDict target;
        ParamDict common;
        std::vector<std::string> keys;
        bool raises;
    };
    // In the last row "a" is added before "b" clashes, so the target ends as b, a and "c" is never
    // reached; there is no rollback.
    const std::vector<Case> cases = {
        {{{"c", 1}}, {{"a", 2}, {"b", 3}}, {"c", "a", "b"}, false},
        {{}, {{"a", 2}}, {}, false},                                     // empty target stays empty
        {{{"c", 1}}, {}, {"c"}, false},                                  // nothing to append
        {{{"a", 1}}, {{"a", 2}, {"b", 3}}, {"a"}, true},                 // clash on the first key
        {{{"b", 1}}, {{"a", 2}, {"b", 3}, {"c", 4}}, {"b", "a"}, true},  // clash on the second
    };
    // Copied by value because the table is const and Append changes the target through a pointer.
    for (auto c : cases) {
        if (c.raises) {
            EXPECT_THROW(Append(&c.target, &c.common), DuplicateKeyError);
        } else {
            EXPECT_NO_THROW(Append(&c.target, &c.common));
        }
        EXPECT_EQ(c.target.Keys(), c.keys);
    }
    ParamDict target{{"c", 1}};
    EXPECT_NO_THROW(Append(nullptr, &target));
    EXPECT_NO_THROW(Append(&target, nullptr));
    EXPECT_EQ(target.Count(), 1u);
}

TEST(DictionaryExtensions, AppendsDocumentsToo) {
    Document target = Platform::Json::ParseStrict(R"({"c":1})");
    Append(target, Platform::Json::ParseStrict(R"({"a":2,"b":[3]})"));
    EXPECT_EQ(Platform::Json::Write(target), R"({"c":1,"a":2,"b":[3]})");
    // "x" is written before "a" clashes, and the existing value 2 survives.
    EXPECT_THROW(Append(target, Platform::Json::ParseStrict(R"({"x":0,"a":9})")), DuplicateKeyError);
    EXPECT_EQ(Platform::Json::Write(target), R"({"c":1,"a":2,"b":[3],"x":0})");
    Document empty = Document::Object();
    // An empty target takes nothing, as in the dictionary form.
    Append(empty, target);
    EXPECT_EQ(empty.Size(), 0u);
    Document none;
    Append(none, target);
    EXPECT_TRUE(none.IsNull());
    // A null source adds nothing: the four keys are c, a, b and x.
    Append(target, Document());
    EXPECT_EQ(target.Size(), 4u);
}
