/*
 * Checks the JSON value type, its two readers and its writer, along with the UTF-8 repair. Values
 * act as handles, so copies of an object or array share contents unless copied deeply. Most tests
 * run a table of texts through a reader, the writer or both, and compare exact output, because the
 * written form of numbers and escapes matters. The two readers must agree on what is valid: one
 * reports failure by an empty result, the other by throwing. The last test damages a sample at
 * random to check that agreement.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "platform/json/Utf8.h"
#include "platform/random/Random.h"

using Platform::Json::Kind;
using Platform::Json::ParseLenient;
using Platform::Json::ParseStrict;
using Platform::Json::Value;
using Platform::Json::Write;

TEST(JsonValue, CopiesShareObjectsAndArrays) {
    Value doc = Value::Object();
    Value list = Value::Array();
    doc.Set("list", list);
    Value alias = doc;
    alias.Set("x", 1);
    // The push goes through the original handle after the list was stored, and the size of 1 read
    // from doc shows that both refer to the same array.
    list.Push("a");
    EXPECT_TRUE(doc.Contains("x"));
    EXPECT_EQ(doc.Find("list")->Size(), 1u);
    EXPECT_TRUE(alias.SameAs(doc));
    EXPECT_FALSE(doc.DeepCopy().SameAs(doc));
    EXPECT_EQ(doc.DeepCopy(), doc);
}

TEST(JsonValue, ObjectsKeepInsertionOrderAndReplaceInPlace) {
    // Past the size where lookups switch to an index, too.
    for (int count : {3, 40}) {
        Value o = Value::Object();
        // Keys go in from the highest number down, so insertion order cannot be mistaken for
        // sorted order.
        for (int i = count - 1; i >= 0; --i) {
            o.Set("k" + std::to_string(i), i);
        }
        o.Set("k1", "replaced");
        ASSERT_EQ(o.Size(), static_cast<std::size_t>(count));
        EXPECT_EQ(o.Keys().front(), "k" + std::to_string(count - 1));
        // Key number i sits at count - 1 - i, so k1 is at count - 2: place 1 of 3, or 38 of 40.
        // Replacing its value must not move it to the end.
        EXPECT_EQ(o.Members()[static_cast<std::size_t>(count - 2)].second.AsString(), "replaced");
        EXPECT_TRUE(o.Remove("k0"));
        EXPECT_FALSE(o.Remove("k0"));
        EXPECT_EQ(o.Find("k0"), nullptr);
        ASSERT_NE(o.Find("k2"), nullptr);
        EXPECT_EQ(o.Find("k2")->AsInt(), 2);
        o.Set("new", true);
        EXPECT_EQ(o.Keys().back(), "new");
        EXPECT_TRUE(o.Find("new")->AsBool());
    }
}

TEST(JsonValue, WrongKindReadsThrow) {
    Value text("7");
    EXPECT_THROW(text.AsInt(), Platform::Json::TypeError);
    // Reading 1.5 as an integer throws instead of rounding, while the other direction, 4 as 4.0,
    // is allowed.
    EXPECT_THROW(Value(1.5).AsInt(), Platform::Json::TypeError);
    EXPECT_DOUBLE_EQ(Value(4).AsDouble(), 4.0);
    EXPECT_THROW(Value().AsString(), Platform::Json::TypeError);
    EXPECT_THROW(text.Set("k", 1), Platform::Json::TypeError);
    EXPECT_THROW(Value::Array().At(0), Platform::Json::TypeError);
    // Find and Size are the tolerant calls: on a value that is no container they answer null and
    // zero instead of throwing.
    EXPECT_EQ(text.Find("k"), nullptr);
    EXPECT_EQ(text.Size(), 0u);
}

struct ReadCase {
    const char* text;
    Kind kind;
    const char* written;  // compact form written back
};

TEST(JsonReader, ReadsEveryKindAndWritesItBackCompact) {
    // The kind comes from the spelling: "3.0" is a double although it is written back as 3. For a
    // repeated key the last value wins. The largest 64-bit integer stays exact, and one more turns
    // into a double with 15 significant digits.
    const std::vector<ReadCase> cases = {
        {"{}", Kind::Object, "{}"},
        {" { \"b\" : 2 , \"a\" : [ 1 , 2.5 , null , true ] } ", Kind::Object,
         R"({"b":2,"a":[1,2.5,null,true]})"},
        {"7", Kind::Int, "7"},
        {"-0", Kind::Int, "0"},
        {"3.0", Kind::Double, "3"},
        {"1e2", Kind::Double, "100"},
        {"1E+20", Kind::Double, "1E+20"},
        {"0.1", Kind::Double, "0.1"},
        {"9223372036854775807", Kind::Int, "9223372036854775807"},
        {"-9223372036854775808", Kind::Int, "-9223372036854775808"},
        // Integers past 64 bits are still numbers.
        {"9223372036854775808", Kind::Double, "9.22337203685478E+18"},
        {"123456789012345678901234567890", Kind::Double, "1.23456789012346E+29"},
        {"\"a\\u00e9\\n\"", Kind::String, "\"a\xC3\xA9\\n\""},
        {"\xEF\xBB\xBF{\"bom\":1}", Kind::Object, R"({"bom":1})"},
        {R"({"d":1,"d":2})", Kind::Object, R"({"d":2})"},
        {"null", Kind::Null, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Value v = ParseStrict(c.text);
        EXPECT_EQ(v.GetKind(), c.kind);
        EXPECT_EQ(Write(v), c.written);
        // The lenient reader has to accept whatever the strict one accepts.
        ASSERT_TRUE(ParseLenient(c.text).has_value());
    }
}

TEST(JsonReader, RejectsInvalidTexts) {
    // The brackets balance in both texts, so depth is the only difference: 512 levels are read and
    // 513 are refused.
    std::string deep(513, '[');
    deep += std::string(513, ']');
    std::string deepest(512, '[');
    deepest += std::string(512, ']');
    EXPECT_NO_THROW(ParseStrict(deepest));

    // The length of 8 adds a zero byte after the seven characters of the object, so the reader
    // must not treat it as the end of the text. 1e999 is well formed but too large for a double. A
    // byte order mark with nothing after it counts as empty.
    const std::vector<std::string> invalid = {
        "",
        "   ",
        "{",
        R"({"a":)",
        R"({"a":1,})",
        "[1,]",
        "{} {}",
        "{}x",
        "nul",
        "'a'",
        "{a:1}",
        "// c\n{}",
        "1e999",
        "-1e999",
        "01",
        "1.",
        ".5",
        "\"tab\there\"",
        std::string("{\"a\":1}\0", 8),
        R"("\ud800")",
        deep,
        "\xEF\xBB\xBF",
        "\xFF\xFE{}",
        std::string("\0", 1),
    };
    for (const auto& text : invalid) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_FALSE(ParseLenient(text).has_value());
        try {
            ParseStrict(text);
            ADD_FAILURE() << "no error";
        } catch (const Platform::Json::ParseError& e) {
            // The message is the same for all errors; what went wrong is found in the detail.
            EXPECT_STREQ(e.what(), "Invalid JSON string");
            EXPECT_FALSE(e.Detail().empty());
        }
    }
}

TEST(JsonReader, IllFormedUtf8InTextsReadsAsReplacementCharacter) {
    // Latin-1 "é" inside a string, a lone continuation byte, and a truncated sequence at the end.
    Value v = ParseStrict("{\"n\":\"caf\xE9\",\"c\":\"\x80x\",\"t\":\"ab\xE2\x82\"}");
    EXPECT_EQ(v.Find("n")->AsString(), "caf\xEF\xBF\xBD");
    EXPECT_EQ(v.Find("c")->AsString(), "\xEF\xBF\xBDx");
    EXPECT_EQ(v.Find("t")->AsString(), "ab\xEF\xBF\xBD");
    // Outside a text, a stray byte is still a syntax error.
    EXPECT_FALSE(ParseLenient("{\xE9}").has_value());
}

TEST(JsonReader, NumbersIgnoreTheDeviceLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the string returned here.
    std::string saved = previous ? previous : "C";
    // Both locales use a decimal comma, which would break 2.5 if the C library's locale-bound
    // conversions were used. If neither is installed, the checks run under the locale already in
    // place.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    }
    Value v = ParseStrict(R"({"f":2.5})");
    EXPECT_DOUBLE_EQ(v.Find("f")->AsDouble(), 2.5);
    EXPECT_EQ(Write(v), R"({"f":2.5})");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(JsonWriter, EscapesTextsSoTheyAlwaysReadBack) {
    const std::string raw = "q\" b\\ \b\f\n\r\t \x01\x1f / \xC3\xA9 \xF0\x9F\x90\x82";
    Value o = Value::Object();
    o.Set("s", raw);
    const std::string text = Write(o);
    EXPECT_EQ(text, "{\"s\":\"q\\\" b\\\\ \\b\\f\\n\\r\\t \\u0001\\u001f / \xC3\xA9 \xF0\x9F\x90\x82\"}");
    EXPECT_EQ(ParseStrict(text).Find("s")->AsString(), raw);
    // Bytes that are not UTF-8 are written as U+FFFD instead of making the file unreadable.
    Value bad("a\xFF");
    EXPECT_EQ(Write(bad), "\"a\xEF\xBF\xBD\"");
}

struct NumberCase {
    Value value;
    const char* written;
};

TEST(JsonWriter, WritesNumbersWithTheirPrecision) {
    // Doubles are rounded to 15 significant digits and floats to 7. So 0.1 + 0.2 is written as
    // 0.3, and 16777216, with eight digits, as 1.677722E+07, while 1234567 still fits. 1e15 has 16
    // digits and takes an exponent; 123456789012345 has 15 and does not. JSON has no form for NaN
    // or infinity, so they become null.
    const std::vector<NumberCase> cases = {
        {Value(3.0), "3"},
        {Value(-2.5), "-2.5"},
        {Value(0.1 + 0.2), "0.3"},
        {Value(1.0 / 3.0), "0.333333333333333"},
        {Value(1e15), "1E+15"},
        {Value(123456789012345.0), "123456789012345"},
        {Value(1e-5), "1E-05"},
        {Value(0.0001), "0.0001"},
        {Value::Float(1.0f), "1"},
        {Value::Float(2.1f), "2.1"},
        {Value::Float(0.1f), "0.1"},
        {Value::Float(16777216.0f), "1.677722E+07"},
        {Value::Float(1234567.0f), "1234567"},
        {Value::Float(123456789.0f), "1.234568E+08"},
        {Value(std::numeric_limits<double>::quiet_NaN()), "null"},
        {Value(std::numeric_limits<double>::infinity()), "null"},
        {Value(static_cast<std::int64_t>(-42)), "-42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(Write(c.value), c.written);
    }
    // A whole float comes back as an integer.
    EXPECT_TRUE(ParseStrict(Write(Value::Float(1.0f))).IsInt());
}

TEST(JsonWriter, TextFormsOfEveryKind) {
    Value arr = ParseStrict(R"([1,"a",{"k":false}])");
    // Containers give their JSON text, so the nested false stays in lower case, while a boolean on
    // its own is capitalised, a text loses its quotes and null gives nothing.
    EXPECT_EQ(Platform::Json::TextForm(arr), R"([1,"a",{"k":false}])");
    EXPECT_EQ(Platform::Json::TextForm(Value(true)), "True");
    EXPECT_EQ(Platform::Json::TextForm(Value(false)), "False");
    EXPECT_EQ(Platform::Json::TextForm(Value(-12)), "-12");
    EXPECT_EQ(Platform::Json::TextForm(Value(3.0)), "3");
    EXPECT_EQ(Platform::Json::TextForm(Value::Float(2.1f)), "2.1");
    EXPECT_EQ(Platform::Json::TextForm(Value("x y")), "x y");
    EXPECT_EQ(Platform::Json::TextForm(Value()), "");
}

TEST(JsonWriter, RefusesAContainerThatHoldsItself) {
    Value a = Value::Array();
    // Copies share the array, so its only element is the array itself, and a writer that simply
    // followed it would never finish.
    a.Push(a);
    EXPECT_THROW(Write(a), Platform::Json::WriteError);
    a.Clear();  // break the cycle so the test does not leak
}

TEST(Utf8, RepairsOnlyIllFormedSequences) {
    struct Case {
        std::string in;
        bool valid;
        std::string repaired;
    };
    // The overlong, surrogate and out-of-range sequences get one replacement for each byte: two,
    // three and four. The truncated E2 82 is a correct start of a character, so its two bytes
    // share one.
    const std::vector<Case> cases = {
        {"plain", true, "plain"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a\xE2\x82", false, "a\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::Json::IsValidUtf8(c.in), c.valid);
        EXPECT_EQ(Platform::Json::RepairUtf8(c.in), c.repaired);
    }
}

TEST(JsonReader, MangledTextsNeverBreakTheReaderAndWhatReadsWritesBackStably) {
    // The number 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so it has to
    // stay an integer to survive a round trip.
    const std::string sample =
        R"({"Cards":[{"id":"CDID_1","Mana":2,"Weight":50.5,"name":"Calf \u00e9","tags":[true,false,null]},)"
        R"({"id":"CDID_6","Force":-1e3,"nested":{"a":[[],{}]}}],"n":9007199254740993,"s":"a\"b\\c\n"})";
    // A fixed seed repeats the same 3000 texts in every run.
    Platform::Random random(2024);
    int read = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = sample;
        const int edits = 1 + random.Next(4);
        for (int e = 0; e < edits; ++e) {
            const auto at = static_cast<std::size_t>(random.Next(static_cast<int>(text.size())));
            switch (random.Next(4)) {
                case 0:
                    text[at] = static_cast<char>(random.Next(256));
                    break;
                case 1:
                    // The length may reach past the end; erase then removes only what is there.
                    text.erase(at, 1 + static_cast<std::size_t>(random.Next(8)));
                    break;
                case 2:
                    // The literal has 12 characters, so index 12 picks its terminating zero byte,
                    // which is inserted like the others.
                    text.insert(at, 1, "{}[]\",:\\0e-."[random.Next(13)]);
                    break;
                default:
                    text.resize(at);  // truncated
                    break;
            }
            // An erase or a cut at position 0 can leave nothing, and the next edit needs at least
            // one character to pick a position from.
            if (text.empty()) {
                break;
            }
        }
        const auto lenient = ParseLenient(text);
        bool strictOk = true;
        try {
            ParseStrict(text);
        } catch (const Platform::Json::ParseError&) {
            strictOk = false;
        }
        ASSERT_EQ(lenient.has_value(), strictOk) << text;
        if (lenient) {
            ++read;
            const std::string once = Write(*lenient);
            const auto again = ParseLenient(once);
            ASSERT_TRUE(again.has_value()) << once;
            // The first writing may differ from the damaged text, in spacing or number form for
            // example. From then on, reading and writing must reproduce it exactly.
            ASSERT_EQ(Write(*again), once);
        }
    }
    // Without this, the test would also pass if every damaged text were refused and nothing was
    // ever written back.
    EXPECT_GT(read, 0);
}
