/*
 * Sends objects through XML files and back, looks resource objects up in the cache and the
 * package, and checks which logger reaches the platform log. The XML helpers work on a plain
 * Json::Value as well as on Record, which supplies its document through GetRaw and is rebuilt from
 * one by its constructor. A source that does not exist reads as nullopt, whereas content that
 * cannot be converted throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/util/DebugLogger.h"
#include "framework/util/DummyLogger.h"
#include "framework/util/UtilErrors.h"
#include "framework/util/UtilXml.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/xml/XmlDocument.h"
#include "support/TempDir.h"

namespace Util = Orlo::Util;
namespace Json = Platform::Json;

namespace {

// A model-like record: it keeps its document and is built from one.
class Record {
public:
    explicit Record(Json::Value doc) : doc_(std::move(doc)) {}
    Json::Value GetRaw() const { return doc_; }
    // The result of Find is not checked, so this needs a document that has a name.
    std::string Name() const { return doc_.Find("name")->AsString(); }

private:
    Json::Value doc_;
};

// Mixes text, an integer, a fraction and a null inside a list, so the round trip has to carry each
// of them.
Json::Value SampleDocument() {
    auto doc = Json::ParseStrict(R"({"name": "Rusty", "weight": 120, "speed": 1.25, "tags": ["a", null]})");
    return doc;
}

}  // namespace

TEST(UtilXml, ObjectsGoToFilesAndComeBack) {
    TestSupport::TempDir dir;
    // The sub folder does not exist yet, so writing the file has to create it.
    const auto path = dir.Path() / "sub" / "record.xml";
    ASSERT_TRUE(Util::SerializeToXML(Record(SampleDocument()), path));
    const auto back = Util::DeSerializeFromFile<Record>(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetRaw(), SampleDocument());
    EXPECT_EQ(back->Name(), "Rusty");

    // Replacing keeps only the new content.
    auto other = Json::Value::Object();
    other.Set("name", "Other");
    ASSERT_TRUE(Util::SerializeToXML(other, path));
    EXPECT_EQ(Util::DeSerializeFromFile<Json::Value>(path), other);

    EXPECT_EQ(Util::DeSerializeFromFile<Record>(dir.Path() / "missing.xml"), std::nullopt);
    // Well-formed XML whose integer text is no number: the failure comes from the conversion, not
    // from the markup.
    std::ofstream(dir.Path() / "broken.xml") << "<Object><Int key='x'>nope</Int></Object>";
    EXPECT_THROW(Util::DeSerializeFromFile<Record>(dir.Path() / "broken.xml"), Util::FormatError);
}

TEST(UtilXml, GameResourceObjectsPreferTheCacheCopy) {
    TestSupport::TempDir resources;
    Platform::Files::SetResourcesRoot(resources.Path());
    std::filesystem::create_directories(resources.Path() / "Test");
    auto packaged = Json::Value::Object();
    packaged.Set("from", "package");
    std::ofstream(resources.Path() / "Test" / "Thing.xml") << Platform::Xml::Write(packaged);

    EXPECT_EQ(Util::DeSerializeFromResource<Json::Value>("Test/Thing"), packaged);
    EXPECT_EQ(Util::DeSerializeFromResource<Json::Value>("Test/None"), std::nullopt);
    EXPECT_EQ(Util::DeSerializeGameResourceObject<Json::Value>("/Test/Thing"), std::nullopt)
        << "a leading slash is not a resource name";
    EXPECT_EQ(Util::DeSerializeGameResourceObject<Json::Value>("Test/Thing"), packaged);

    // The cache folder's path directly followed by the name.
    auto cached = Json::Value::Object();
    cached.Set("from", "cache");
    // The name's own leading slash is what separates it from the folder. That is why "/Test/Thing"
    // finds nothing in the package above but finds this copy below. The file also has no .xml
    // ending, unlike the packaged one.
    const auto cacheFile = std::filesystem::path(Platform::Files::CacheDir().string() + "/Test/Thing");
    ASSERT_TRUE(Util::SerializeToXML(cached, cacheFile));
    EXPECT_EQ(Util::DeSerializeGameResourceObject<Json::Value>("/Test/Thing"), cached);
    Platform::Files::SetResourcesRoot({});
}

TEST(UtilLoggers, DebugForwardsAndDummyStaysSilent) {
    // Opens the log to the lowest level, so a missing dummy line cannot be put down to level
    // filtering.
    Platform::Log::SetLevel("trace");
    Platform::Log::StartCapture();
    Util::DummyLogger::Log("dummy-line");
    Util::DummyLogger::LogError("dummy-line", nullptr);
    Util::DebugLogger::Log("debug-info");
    Util::DebugLogger::LogWarning("debug-warn");
    // The exception's own message has to show up in the captured log.
    Util::DebugLogger::LogException(std::runtime_error("debug-error"));
    EXPECT_FALSE(Platform::Log::CapturedContains("dummy-line"));
    EXPECT_TRUE(Platform::Log::CapturedContains("debug-info"));
    EXPECT_TRUE(Platform::Log::CapturedContains("debug-warn"));
    EXPECT_TRUE(Platform::Log::CapturedContains("debug-error"));
}
