/*
 * Checks how a JSON-backed model answers typed reads, and how writes and saving pass through it.
 * Converting getters raise an error for an unsuitable value, while kinded reads fall back to a
 * default, null or no value; tables of inputs pin both. The later tests cover models sharing one
 * document, a model holding none, enum parsing and storage.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/core/BaseModel.h"
#include "framework/core/BaseSchema.h"
#include "framework/storage/LocalStorage.h"
#include "platform/json/Json.h"

using Orlo::Core::BaseModel;
using Orlo::Core::Document;
using Platform::Json::ParseStrict;
using Platform::Json::Value;

namespace {

BaseModel Model(const char* json) {
    return BaseModel(ParseStrict(json));
}

// How a getter answered: its text form, or the name of the error it raised.
template <typename F>
std::string Answer(F&& read) {
    // Turning errors into text lets one table column hold both values and failures. An exception
    // type not caught here leaves the function and fails the test.
    try {
        return read();
    } catch (const Orlo::Core::FormatError&) {
        return "FormatError";
    } catch (const Orlo::Core::OverflowError&) {
        return "OverflowError";
    } catch (const Orlo::Core::InvalidCastError&) {
        return "InvalidCastError";
    } catch (const Orlo::Core::NullValueError&) {
        return "NullValueError";
    } catch (const Orlo::Core::NoDocumentError&) {
        return "NoDocumentError";
    }
}

// One field for each input shape the tables look up. The key "absent" must stay out of it, because
// the first row of both tables relies on that key being missing.
const char* kDoc = R"({
    "int": 7, "text7": "7", "spaced": " -12 ", "plus": "+5", "three": 3.0, "half": 2.5, "yes": true,
    "word": "abc", "empty": "", "null": null, "big": 3000000000, "neg": -1, "huge": 1e20,
    "tiny": 1e-5, "pi": 3.14159, "arr": [1], "obj": {"a": 1}, "fl": "1.5e3", "dot": ".5", "nan": "NaN",
    "inf": "-Infinity", "over": "1e39", "comma": "1,5", "long": 9223372036854775807, "point": "5."
})";

}  // namespace

// A number converts if its text form parses as the target type. So 3.0 reads as the integer 3,
// since its text is "3", while the integer getters refuse 2.5 with FormatError instead of rounding
// it.
TEST(BaseModel, NumericGettersConvertThroughTheTextForm) {
    const BaseModel m = Model(kDoc);
    struct Case {
        const char* key;
        const char* asInt;
        const char* asLong;
        const char* asUInt;
        const char* asFloat;
        const char* asDouble;
    };
    // An absent key gives 0 but a stored null is a FormatError. 3000000000 lies above the int
    // maximum 2147483647 and below the unsigned maximum 4294967295, so of the integer getters just
    // GetInt overflows. 1e20 is a FormatError for integers, not an overflow, because exponent
    // notation is not integer text. "1e39" passes the float maximum of about 3.4e38 but fits a
    // double.
    const std::vector<Case> cases = {
        {"absent", "0", "0", "0", "0", "0"},
        {"int", "7", "7", "7", "7", "7"},
        {"text7", "7", "7", "7", "7", "7"},
        {"spaced", "-12", "-12", "OverflowError", "-12", "-12"},
        {"plus", "5", "5", "5", "5", "5"},
        {"three", "3", "3", "3", "3", "3"},
        {"half", "FormatError", "FormatError", "FormatError", "2.5", "2.5"},
        {"yes", "FormatError", "FormatError", "FormatError", "FormatError", "FormatError"},
        {"word", "FormatError", "FormatError", "FormatError", "FormatError", "FormatError"},
        {"empty", "FormatError", "FormatError", "FormatError", "FormatError", "FormatError"},
        {"null", "FormatError", "FormatError", "FormatError", "FormatError", "FormatError"},
        {"big", "OverflowError", "3000000000", "3000000000", "3E+09", "3000000000"},
        {"neg", "-1", "-1", "OverflowError", "-1", "-1"},
        {"huge", "FormatError", "FormatError", "FormatError", "1E+20", "1E+20"},
        {"tiny", "FormatError", "FormatError", "FormatError", "1E-05", "1E-05"},
        {"arr", "FormatError", "FormatError", "FormatError", "FormatError", "FormatError"},
        {"obj", "FormatError", "FormatError", "FormatError", "FormatError", "FormatError"},
        {"fl", "FormatError", "FormatError", "FormatError", "1500", "1500"},
        {"dot", "FormatError", "FormatError", "FormatError", "0.5", "0.5"},
        {"point", "FormatError", "FormatError", "FormatError", "5", "5"},
        {"nan", "FormatError", "FormatError", "FormatError", "NaN", "NaN"},
        {"inf", "FormatError", "FormatError", "FormatError", "-Infinity", "-Infinity"},
        {"over", "FormatError", "FormatError", "FormatError", "OverflowError", "1E+39"},
        {"comma", "FormatError", "FormatError", "FormatError", "FormatError", "FormatError"},
        {"long", "OverflowError", "9223372036854775807", "OverflowError", "9.223372E+18",
         "9.22337203685478E+18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Answer([&] { return std::to_string(m.GetInt(c.key)); }), c.asInt);
        EXPECT_EQ(Answer([&] { return std::to_string(m.GetLong(c.key)); }), c.asLong);
        EXPECT_EQ(Answer([&] { return std::to_string(m.GetUInt(c.key)); }), c.asUInt);
        // Floating results are compared as text because NaN never equals itself; the text also
        // pins the rounding, seven digits for a float and fifteen for a double.
        EXPECT_EQ(Answer([&] { return Platform::Json::FormatFloat(m.GetFloat(c.key)); }), c.asFloat);
        EXPECT_EQ(Answer([&] { return Platform::Json::FormatDouble(m.GetDouble(c.key)); }), c.asDouble);
    }
}

// The getters differ in strictness: GetBool takes just JSON booleans and raises for other present
// values, GetString answers nothing for non-strings without raising, and GetAsString renders the
// value as text. An absent key is false, no value or "", yet a stored null makes GetAsString
// raise.
TEST(BaseModel, BoolStringAndTextFormGetters) {
    const BaseModel m = Model(kDoc);
    struct Case {
        const char* key;
        const char* asBool;
        const char* asString;  // "<none>" for an empty reference
        const char* asText;
    };
    const std::vector<Case> cases = {
        {"absent", "false", "<none>", ""},
        {"yes", "true", "<none>", "True"},
        {"int", "InvalidCastError", "<none>", "7"},
        {"text7", "InvalidCastError", "7", "7"},
        {"three", "InvalidCastError", "<none>", "3"},
        {"pi", "InvalidCastError", "<none>", "3.14159"},
        {"empty", "InvalidCastError", "", ""},
        {"null", "InvalidCastError", "<none>", "NullValueError"},
        {"arr", "InvalidCastError", "<none>", "[1]"},
        {"obj", "InvalidCastError", "<none>", R"({"a":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Answer([&] { return std::string(m.GetBool(c.key) ? "true" : "false"); }), c.asBool);
        EXPECT_EQ(m.GetString(c.key).value_or("<none>"), c.asString);
        EXPECT_EQ(Answer([&] { return m.GetAsString(c.key); }), c.asText);
    }
    EXPECT_FALSE(Model(R"({"f":false})").GetBool("f"));
}

TEST(BaseModel, ListsAndKindedGets) {
    const BaseModel m =
        Model(R"({"list":["a",1,"b",null,{"x":1}],"n":5,"d":2.5,"i":4,"o":{"k":"v"},"s":"t"})");
    // The number, null and object are dropped without an error, so positions in the result differ
    // from those in the array.
    EXPECT_EQ(m.GetStringList("list"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(m.GetStringList("absent").empty());
    EXPECT_TRUE(m.GetStringList("n").empty());

    EXPECT_EQ(m.Get<std::int64_t>("i"), 4);
    EXPECT_EQ(m.Get<std::int64_t>("d"), 0);  // no conversion between kinds
    EXPECT_EQ(m.Get<double>("d"), 2.5);
    // An integer does not widen here: 4 read as a double gives the default 0.0, unlike GetDouble,
    // which would convert it.
    EXPECT_EQ(m.Get<double>("i"), 0.0);
    EXPECT_FALSE(m.Get<bool>("s"));
    EXPECT_EQ(m.Get<std::string>("s").value_or("?"), "t");
    EXPECT_FALSE(m.Get<std::string>("i").has_value());
    EXPECT_TRUE(m.Get<Value>("absent").IsNull());
    EXPECT_TRUE(m.GetDocument("o").IsObject());
    // A container of the wrong kind answers null, so callers can test the result instead of
    // catching an error.
    EXPECT_TRUE(m.GetDocument("list").IsNull());
    EXPECT_TRUE(m.GetList("list").IsArray());
    EXPECT_TRUE(m.GetList("o").IsNull());

    // GetModel hands the converter the object, or null.
    auto wrap = [](const Document& d) { return BaseModel(d); };
    EXPECT_EQ(m.GetModel("o", wrap).GetString("k").value_or("?"), "v");
    EXPECT_FALSE(m.GetModel("absent", wrap).HasDocument());
    EXPECT_FALSE(m.GetModel("s", wrap).HasDocument());
}

TEST(BaseModel, ModelListsFromArrays) {
    const BaseModel m = Model(R"({"items":[{}, 5, {"id":"b"}, null, "t", 2.5, true],"n":1})");
    auto wrap = [](const Document& d) { return BaseModel(d); };
    // Two of the seven elements are objects, so the list holds two models and {"id":"b"} moves
    // from index 2 to index 1.
    auto items = m.GetModelListFromArray("items", wrap);
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[1].Id().value_or("?"), "b");
    // No list at all, not an empty one, marks a missing key, a value that is no array, or an empty
    // converter.
    EXPECT_FALSE(m.GetModelListFromArray("absent", wrap).has_value());
    EXPECT_FALSE(m.GetModelListFromArray("n", wrap).has_value());
    std::function<BaseModel(const Document&)> none;
    EXPECT_FALSE(m.GetModelListFromArray("items", none).has_value());

    // Converters of other input kinds take only elements of that kind.
    auto ints = m.GetModelListFromArray<std::int64_t>("items", [](std::int64_t v) { return v * 2; });
    // Of the two numbers 5 and 2.5, just the integer is taken: 5 * 2 = 10. The double is neither
    // truncated nor reported.
    EXPECT_EQ(ints.value(), std::vector<std::int64_t>{10});
    auto texts = m.GetModelListFromArray<std::string>("items", [](const std::string& s) { return s + "!"; });
    EXPECT_EQ(texts.value(), std::vector<std::string>{"t!"});
    auto doubles = m.GetModelListFromArray<double>("items", [](double d) { return d; });
    EXPECT_EQ(doubles.value(), std::vector<double>{2.5});
    auto bools = m.GetModelListFromArray<bool>("items", [](bool b) { return b; });
    EXPECT_EQ(bools.value(), std::vector<bool>{true});
}

// A Document acts as a handle: copies refer to the same data, so a write through one model shows
// in the others.
TEST(BaseModel, ModelsShareTheirDocument) {
    Document doc = ParseStrict(R"({"id":"x","list":[{"n":1}]})");
    BaseModel a(doc);
    BaseModel b(doc);
    a.Set("added", 3);
    EXPECT_EQ(b.GetInt("added"), 3);
    EXPECT_TRUE(a.GetRaw().SameAs(doc));
    auto items = a.GetModelListFromArray("list", [](const Document& d) { return BaseModel(d); });
    // The models made from array elements refer to those elements in place, so the change from 1
    // to 9 reaches the original document.
    items->front().Set("n", 9);
    EXPECT_EQ(doc.Find("list")->At(0).Find("n")->AsInt(), 9);
    EXPECT_EQ(a.Id().value_or("?"), "x");
    EXPECT_STREQ(Orlo::Core::BaseSchema::Id, "id");

    b.SetItem("added", "replaced");
    EXPECT_EQ(a["added"].AsString(), "replaced");
    EXPECT_THROW(a["absent"], Orlo::Core::KeyNotFoundError);
    // Replaces the document that a refers to and leaves the old data alone, so b still finds "id".
    a.UpdateDoc(ParseStrict(R"({"other":1})"));
    EXPECT_FALSE(a.HasKey("id"));
    EXPECT_TRUE(b.HasKey("id"));
}

TEST(BaseModel, AModelWithoutDocument) {
    BaseModel m;
    EXPECT_FALSE(m.HasKey("a"));
    m.Set("a", 1);  // nothing happens
    EXPECT_FALSE(m.HasKey("a"));
    EXPECT_TRUE(m.GetRaw().IsNull());
    // These need a document even to report a missing key: getters that answer 0 or false for an
    // absent key raise here instead.
    const std::vector<std::function<void()>> guarded = {
        [&] { m.GetInt("a"); },      [&] { m.GetLong("a"); },   [&] { m.GetUInt("a"); },
        [&] { m.GetFloat("a"); },    [&] { m.GetDouble("a"); }, [&] { m.GetBool("a"); },
        [&] { m.GetAsString("a"); }, [&] { (void)m["a"]; },     [&] { m.SetItem("a", 1); },
    };
    for (const auto& read : guarded) {
        EXPECT_THROW(read(), Orlo::Core::NoDocumentError);
    }
    // The reads that answer "absent" instead.
    EXPECT_FALSE(m.GetString("a").has_value());
    EXPECT_TRUE(m.GetStringList("a").empty());
    EXPECT_FALSE(m.Id().has_value());
    EXPECT_FALSE(m.GetModelListFromArray("a", [](const Document& d) { return BaseModel(d); }).has_value());
}

enum class Mode { Easy = 1, Hard = 2 };
// Supplies the names GetEnum matches. The specialization has to precede the first use of
// GetEnum<Mode>, since C++ does not allow one after the template was instantiated for that type.
template <>
struct Orlo::Core::EnumNames<Mode> {
    static constexpr std::array<std::pair<std::string_view, Mode>, 2> kValues{
        {{"Easy", Mode::Easy}, {"Hard", Mode::Hard}}};
};

// The value must be a JSON string holding either an exact name or an integer. "2" gives Hard, "7"
// and "-1" pass although no member has those values, while "hard", the JSON number 2, "" and a
// missing key raise EnumParseError.
TEST(BaseModel, EnumsByExactNameOrNumber) {
    const BaseModel m = Model(R"({"a":"Hard","b":"hard","c":"2","d":"7","e":2,"f":"","g":"-1"})");
    EXPECT_EQ(m.GetEnum<Mode>("a"), Mode::Hard);
    EXPECT_EQ(m.GetEnum<Mode>("c"), Mode::Hard);
    EXPECT_EQ(static_cast<int>(m.GetEnum<Mode>("d")), 7);
    EXPECT_EQ(static_cast<int>(m.GetEnum<Mode>("g")), -1);
    for (const char* bad : {"b", "e", "f", "absent"}) {
        EXPECT_THROW(m.GetEnum<Mode>(bad), Orlo::Core::EnumParseError) << bad;
    }
}

// The spaces of the input are gone in the stored text, and the keys keep their order.
TEST(BaseModel, SaveWritesTheCompactDocumentIntoThePlatformStore) {
    const BaseModel m = Model(R"({ "id" : "x", "n" : [1, 2] })");
    m.Save("saved_model");
    EXPECT_EQ(Orlo::Core::LocalStorage::Instance()->GetString("saved_model").value_or("?"),
              R"({"id":"x","n":[1,2]})");
}
