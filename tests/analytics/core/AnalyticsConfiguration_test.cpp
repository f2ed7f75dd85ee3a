/*
 * Tests the two halves of the analytics configuration: the settings catalogue, which says what
 * providers are on and what events they take, and the event and parameter model, which turns
 * parameter codes into named values. The catalogue tests ask the manager's static queries against
 * a copy the test writes, an empty resources root, or the packaged settings. The model tests parse
 * JSON literals, so they need no files. Values in the dictionary test come from two places, a
 * static platform source and the converter given to the model, and both are set before the
 * dictionary is asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsTestKit.h"
#include "analytics/core/AnalyticsConfigModel.h"
#include "analytics/core/AnalyticsSettingsManager.h"
#include "platform/files/Files.h"
#include "platform/json/Reader.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"

using namespace Orlo::Analytics;
using namespace Orlo::Analytics::AnalyticsEditor;
using Orlo::Core::ParamDict;
using Orlo::Core::ParamValue;

namespace {

// The product name passed here comes back as the prefix of the values in the dictionary test,
// which shows that a model hands its own product to both sources.
AnalyticsConfigModel Model(const char* json, ParameterSource converter) {
    return AnalyticsConfigModel(Platform::Json::ParseStrict(json), std::move(converter), "Horn Rush", "qhx");
}

}  // namespace

TEST(AnalyticsSettingsManager, QueriesReadTheFirstSettingOfAType) {
    // The two Amplitude entries disagree in their active flag and in their excluded event, so a
    // query's answer shows which of them was read.
    AnalyticsTestKit::WriteCacheCopy("Velmora/jsons/analytics", R"({"analytics":[
        {"prov":"Amplitude","isact":false,"excl":["a"],
         "grp":[{"id":"g1","incl":["x"]},{"incl":["y"]},{"id":"","incl":["z"]}]},
        {"prov":"Amplitude","isact":true,"excl":["b"]},
        "not a setting",
        {"prov":"Facebook","isact":true},
        {"prov":"Kochava","isact":true,"grp":[{"incl":["y"]}]}]})");
    using M = AnalyticsSettingsManager;
    // Five array elements give four items. The bare string is dropped, but the second Amplitude
    // entry stays in the list even though the queries by type never reach it.
    EXPECT_EQ(M::Instance()->Items()->size(), 4u);

    struct Case {
        const char* what;
        bool got;
        bool expected;
    };
    // An event is held back only when a matching group exists and doesn't list it. For "q", group
    // g1 is found and lists only "x", so the answer is false; "nope" finds no group, so the answer
    // is true. A type without a setting excludes nothing and includes everything.
    const std::vector<Case> cases = {
        {"first Amplitude is off", M::IsProviderActive("Amplitude"), false},
        {"Amplitude exists", M::ProviderExists("Amplitude"), true},
        {"Facebook on", M::IsProviderActive("Facebook"), true},
        {"type compared exactly", M::IsProviderActive("facebook"), false},
        {"Adjust absent", M::ProviderExists("Adjust"), false},
        {"excluded in the first", M::IsEventExcluded("Amplitude", "a"), true},
        {"second setting ignored", M::IsEventExcluded("Amplitude", "b"), false},
        {"no setting, not excluded", M::IsEventExcluded("Adjust", "a"), false},
        {"group includes", M::IsEventIncluded("Amplitude", "x", "g1"), true},
        {"group lacks the event", M::IsEventIncluded("Amplitude", "q", "g1"), false},
        {"no group of that id", M::IsEventIncluded("Amplitude", "q", "nope"), true},
        {"no setting, included", M::IsEventIncluded("Adjust", "q", "g1"), true},
        {"empty id group includes", M::IsEventIncluded("Amplitude", "z"), true},
        {"empty id group lacks", M::IsEventIncluded("Amplitude", "q"), false},
        {"groups without ids never match", M::IsEventIncluded("Kochava", "q"), true},
        {"no groups at all", M::IsEventIncluded("Facebook", "q"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
    // Missing keys read as absence, not as an error: no "excl" gives an empty list, and a group
    // without an "id" gives an empty optional.
    const auto setting = M::SettingOf("Kochava");
    ASSERT_TRUE(setting);
    EXPECT_TRUE(setting->ExcludeEvents().empty());
    ASSERT_EQ(setting->GroupList().size(), 1u);
    EXPECT_FALSE(setting->GroupList()[0]->Id().has_value());
}

TEST(AnalyticsSettingsManager, AMissingCatalogueHasNoItemsAndSwitchesEverythingOff) {
    TestSupport::TempDir empty;
    Platform::Files::SetResourcesRoot(empty.Path());
    using M = AnalyticsSettingsManager;
    EXPECT_FALSE(M::IsProviderActive("Amplitude"));
    EXPECT_FALSE(M::ProviderExists("Amplitude"));
    EXPECT_FALSE(M::IsEventExcluded("Amplitude", "x"));
    // Inclusion still answers true for a provider that is off, so it can't stand in for the active
    // check.
    EXPECT_TRUE(M::IsEventIncluded("Amplitude", "x", "g"));
    // The root is set globally, so it is cleared before the temporary directory goes out of scope
    // and can't carry over to a later test.
    Platform::Files::SetResourcesRoot({});
}

TEST(AnalyticsSettingsManager, ThePackagedSettingsSwitchOnTheThreeProviders) {
    // The test writes no catalogue of its own, so it fails when the packaged settings drop one of
    // these types or switch it off.
    for (const char* type : {"Amplitude", "Facebook", "Adjust"}) {
        EXPECT_TRUE(AnalyticsSettingsManager::IsProviderActive(type)) << type;
    }
}

TEST(AnalyticsConfigModel, EventsAndParametersReadTheirDefaults) {
    const auto model = AnalyticsConfigModel(Platform::Json::ParseStrict(R"({
        "providers":["Amplitude"],
        "parameters":{"a":{"name":"alpha","ic":true},"b":{},"skip":5},
        "events":{"bare":{},"full":{"providers":["Adjust"],"params":["a"],"userpar":["b"],"msg":"m",
                  "tk":"abc123","ir":true},"skip":"x"}})"));
    // Members that are not objects, the number in "parameters" and the string in "events", are
    // skipped, which leaves two entries in each map.
    ASSERT_EQ(model.AllEvents().size(), 2u);
    ASSERT_EQ(model.AllParameters().size(), 2u);
    EXPECT_EQ(model.Events().size(), 2u);
    EXPECT_EQ(model.Parameters().count("a"), 1u);
    EXPECT_EQ(model.Providers(), std::vector<std::string>{"Amplitude"});

    const auto* bare = model.FindEvent("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->Providers().empty());
    EXPECT_EQ(bare->Token(), "");
    EXPECT_FALSE(bare->IsRevenue());
    const auto* full = model.FindEvent("full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->Token(), "abc123");
    EXPECT_TRUE(full->IsRevenue());
    // Only the codes in "params" appear as Parameters. The user parameter b, the token and the
    // revenue flag leave no trace in this text.
    EXPECT_EQ(full->ToString(), "[AnalyticsEvent: Name=full, Providers=Adjust, Parameters=a SubsMsg:m]");
    EXPECT_EQ(model.FindEvent("skip"), nullptr);

    // The key in the document becomes the code, while the name is a separate field that may be
    // absent, as it is for b.
    EXPECT_EQ(model.FindParameter("a")->ToString(),
              "[AnalyticsParameter: Name=alpha, Code=a, IsCustom=True]");
    EXPECT_FALSE(model.FindParameter("b")->Name().has_value());
    AnalyticsParameter built("c", "gamma", false);
    EXPECT_EQ(built.GetRaw().Find("name")->AsString(), "gamma");
    built.SetIsCustom(true);
    EXPECT_TRUE(built.IsCustom());

    // A model built from a document alone has no converter and so no parameters.
    const std::vector<std::string> codes{"a"};
    EXPECT_TRUE(model.GetEventParameterDict(&codes).Empty());
}

TEST(AnalyticsConfigModel, ParameterDictTakesEachSourceAndSkipsWhatHasNoValue) {
    // This source answers parameters whose "ic" is not set; the model's converter answers those
    // with "ic" true. The "plat:" and "game:" parts of the values tell which one replied.
    AnalyticsConfigModel::SetPlatformParameterSource(
        [](const std::string& product, const std::string& name) -> ParamValue {
            return name == "gone" ? ParamValue() : ParamValue(product + "/plat:" + name);
        });
    const auto model = Model(R"({"parameters":{
            "c1":{"name":"one","ic":true},"p1":{"name":"two"},"nn":{"ic":true},"empty":{"name":""},
            "d1":{"name":"dup","ic":true},"d2":{"name":"dup"},"g":{"name":"gone"},"cnull":{"name":"none","ic":true}}})",
                             [](const std::string& product, const std::string& name) -> ParamValue {
                                 return name == "none" ? ParamValue() : ParamValue(product + "/game:" + name);
                             });
    Platform::Log::StartCapture();
    // Four codes leave no entry: nn has no name, "empty" has a blank one, and the sources return
    // null for g and cnull. d1 and d2 share the name "dup", and the value expected is that of d2,
    // the later code.
    const std::vector<std::string> codes{"c1", "p1", "nn", "empty", "d1", "d2", "g", "cnull", "nope", "nope"};
    const ParamDict dict = model.GetEventParameterDict(&codes);
    const ParamDict expected{{"one", std::string("Horn Rush/game:one")},
                             {"two", std::string("Horn Rush/plat:two")},
                             {"dup", std::string("Horn Rush/plat:dup")}};
    EXPECT_EQ(dict, expected);
    // The unknown code "nope" is asked for twice but must be logged once, so the matching lines
    // are counted, not just looked for.
    std::size_t reports = 0;
    for (const auto& line : Platform::Log::CapturedLines()) {
        reports += line.find("'nope'") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reports, 1u);

    const std::vector<std::string> none;
    EXPECT_TRUE(model.GetEventParameterDict(&none).Empty());
    // A null list of codes is allowed and gives the same empty dictionary as an empty list.
    EXPECT_TRUE(model.GetEventParameterDict(nullptr).Empty());
}
