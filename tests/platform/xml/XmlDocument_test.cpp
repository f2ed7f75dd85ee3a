/*
 * Checks that JSON values written as XML read back equal, with their kinds, member order and
 * optional type name, and that text outside the expected layout gives no value. Most checks are
 * round trips through Write and Read, so they hold the two sides to each other rather than to a
 * fixed text.
 */
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/json/Json.h"

namespace Json = Platform::Json;
namespace Xml = Platform::Xml;

TEST(XmlDocument, EveryKindReadsBackAsWritten) {
    Json::Value doc = Json::Value::Object();
    doc.Set("name", "Bull <&> \"one\"");
    doc.Set("blank", "  ");
    doc.Set("empty", "");
    // XML parsers turn a literal carriage return and line feed into one line feed, so this string
    // survives only if the return is written in escaped form.
    doc.Set("lines", "a\r\nb\tc");
    // This is 2^53 + 1, which a double can't hold; a detour through floating point would change
    // it.
    doc.Set("big", static_cast<long long>(9007199254740993LL));
    doc.Set("neg", -42);
    doc.Set("pi", 3.141592653589793);
    doc.Set("tiny", 1e-300);
    doc.Set("single", Json::Value::Float(2.1f));
    doc.Set("yes", true);
    doc.Set("nothing", nullptr);
    Json::Value list = Json::Value::Array();
    list.Push(1);
    list.Push(Json::Value::Object());
    list.Push(Json::Value::Array());
    doc.Set("list", list);

    const std::string text = Xml::Write(doc, "Card");
    const auto back = Xml::Read(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(*back, doc) << text;
    EXPECT_EQ(back->Keys(), doc.Keys());  // member order kept
    EXPECT_TRUE(back->Find("single")->IsSingle());
    EXPECT_TRUE(back->Find("big")->IsInt());
    EXPECT_EQ(Xml::ReadTypeName(text), "Card");
}

TEST(XmlDocument, ScalarsAndNonFiniteNumbersAtTheTop) {
    for (const Json::Value& v : {Json::Value(5), Json::Value("x"), Json::Value(), Json::Value(false)}) {
        // An empty optional never equals a value, so a failed read fails here too, even for the
        // null value.
        EXPECT_EQ(Xml::Read(Xml::Write(v)), v);
    }
    const auto inf = Xml::Read(Xml::Write(Json::Value(HUGE_VAL)));
    ASSERT_TRUE(inf);
    EXPECT_TRUE(std::isinf(inf->AsDouble()));
    EXPECT_EQ(Xml::ReadTypeName(Xml::Write(Json::Value(1))), std::nullopt);
    // fuzz_xml: an empty type name read as "" but was written back as none.
    for (const char* empty : {R"(<Int type="">1</Int>)", R"(<Int type="&#x0;Card">1</Int>)"}) {
        EXPECT_EQ(Xml::ReadTypeName(empty), std::nullopt) << empty;
    }
}

TEST(XmlDocument, RejectsTextOutsideTheLayout) {
    for (const char* text :
         {"", "not xml", "<Object><Int>1</Int></Object>", "<Int>1.5</Int>", "<Bool>yes</Bool>", "<Whatever/>",
          "<Array><Int>1</Int><Oops/></Array>", "<Object>"}) {
        EXPECT_FALSE(Xml::Read(text).has_value()) << text;
    }
}
