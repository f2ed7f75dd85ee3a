/*
 * Moves documents between memory and XML files. Each way of reading ends in
 * DeSerializeDocumentFromFile, so a source that is not there gives nullopt, while text that does
 * not parse throws from ParseOrThrow.
 */
#include "framework/util/UtilXml.h"

#include "framework/util/UtilErrors.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/xml/XmlDocument.h"

namespace Orlo::Util {

namespace {

Platform::Json::Value ParseOrThrow(const std::string& text, const std::string& where) {
    auto doc = Platform::Xml::Read(text);
    if (!doc) {
        throw FormatError("There is an error in XML document: " + where);
    }
    return *doc;
}

}  // namespace

bool SerializeDocumentToXML(const Platform::Json::Value& document, const std::filesystem::path& filePath) {
    try {
        // An exception from building the XML or from writing becomes a log entry and false; a
        // plain false from the write is passed on without a log entry here.
        return Platform::Files::WriteFileAtomic(filePath, Platform::Xml::Write(document));
    } catch (const std::exception& e) {
        Platform::Log::Error("XML not written to {}: {}", filePath.string(), e.what());
        return false;
    }
}

std::optional<Platform::Json::Value> DeSerializeDocumentFromFile(const std::filesystem::path& filePath) {
    auto text = Platform::Files::ReadText(filePath);
    if (!text) {
        return std::nullopt;
    }
    return ParseOrThrow(*text, filePath.string());
}

std::optional<Platform::Json::Value> DeSerializeDocumentFromResource(std::string_view name) {
    // The .txt is tried only when no .xml resolves; a malformed .xml throws instead of falling
    // through.
    if (auto path = Platform::Files::ResourcePath(name, ".xml")) {
        return DeSerializeDocumentFromFile(*path);
    }
    if (auto path = Platform::Files::ResourcePath(name, ".txt")) {
        return DeSerializeDocumentFromFile(*path);
    }
    return std::nullopt;
}

std::optional<Platform::Json::Value> DeSerializeGameResourceDocument(std::string_view name) {
    // Strings are joined here, not path parts, so no separator or extension is added: the name has
    // to bring both if they are needed.
    const std::filesystem::path cached = Platform::Files::CacheDir().string() + std::string(name);
    // A cached file hides the packaged one even when its content is malformed, in which case the
    // call throws.
    if (Platform::Files::IsFile(cached)) {
        return DeSerializeDocumentFromFile(cached);
    }
    return DeSerializeDocumentFromResource(name);
}

}  // namespace Orlo::Util
