/*
 * Turns JSON text from packaged resources, cache copies and files into documents and writes
 * documents back, next to small helpers for time stamps, text lookup and hashing. The loaders
 * share one path: fetch the text, decode it, parse it, then insist on an object at the top level.
 * A null document means there was nothing to load, while exceptions report content of the wrong
 * form; the cache loader absorbs those for its copy and falls back to the packaged resource.
 */
#include "framework/util/Util.h"

#include "framework/util/CatalogueKinds.h"

#include "platform/crypto/Crypto.h"
#include "platform/files/Files.h"
#include "platform/json/Reader.h"
#include "platform/json/Writer.h"
#include "platform/log/Log.h"

namespace Orlo::Util {
namespace {

// The JSON text "null" fails here too, so it raises an error and is not mistaken for "no
// document".
Document RequireObject(Platform::Json::Value value) {
    if (!value.IsObject()) {
        throw JsonNotAnObjectError();
    }
    return value;
}

}  // namespace

const TextCodec JSON_ENCODER_DECODER = [](std::string_view text) { return std::string(text); };

std::int64_t CurrentUTCTimestamp() {
    // Whole seconds, truncated, so the value steps once a second.
    return Platform::Clock::UtcMilliseconds() / 1000;
}

// Division truncates toward zero, so times before 1970 move toward the epoch: -1500 ms gives -1,
// not -2.
std::int64_t ToUnixTimestamp(const Platform::DateTime& dateTime) {
    return dateTime.UnixMilliseconds() / 1000;
}

Platform::DateTime FromUnixTimestamp(std::int64_t timestamp) {
    return Platform::DateTime::FromUnixMilliseconds(timestamp * 1000, Platform::DateTimeKind::Unspecified);
}

bool Contains(const std::vector<std::string>* texts, std::string_view value) {
    if (texts == nullptr) {
        return false;
    }
    for (const auto& text : *texts) {
        if (text == value) {
            return true;
        }
    }
    return false;
}

// An empty optional matches only another empty optional; it does not match a text of length zero.
bool Contains(const std::vector<std::optional<std::string>>* texts, const std::optional<std::string>& value) {
    if (texts == nullptr) {
        return false;
    }
    for (const auto& text : *texts) {
        if (text == value) {
            return true;
        }
    }
    return false;
}

std::string SHA1Encode(std::string_view plainText) {
    return Platform::Crypto::Sha1HexOfAsciiForm(plainText);
}

Document DeSerializeJSON(std::optional<std::string_view> jsonStr) {
    if (!jsonStr) {
        return Document();
    }
    return RequireObject(Platform::Json::ParseStrict(*jsonStr));
}

std::optional<std::string> ReadTextFromResource(std::string_view name) {
    return Platform::Files::ReadTextResource(name);
}

// Unlike the file loaders, this one parses leniently: text that does not parse gives a null
// document instead of raising.
Document DeSerializeJsonDocFromResource(std::string_view name, const TextCodec& decode) {
    std::optional<std::string> text = ReadTextFromResource(name);
    if (!text || text->empty()) {
        return Document();
    }
    if (decode) {
        text = decode(*text);
    }
    std::optional<Platform::Json::Value> parsed = Platform::Json::ParseLenient(*text);
    if (!parsed) {
        return Document();
    }
    return RequireObject(std::move(*parsed));
}

Document DeSerializeJsonDocFromFile(const std::filesystem::path& path) {
    return DeSerializeJsonDocFromFile(path, JSON_ENCODER_DECODER);
}

Document DeSerializeJsonDocFromFile(const std::filesystem::path& path, const TextCodec& decode) {
    if (!Platform::Files::IsFile(path)) {
        return Document();
    }
    std::optional<std::string> text = Platform::Files::ReadText(path);
    if (!text) {
        Platform::Log::Warn("cannot read {}", path.string());
        return Document();
    }
    if (decode && !text->empty()) {
        text = decode(*text);
    }
    // Tested after decoding, so a decoder that returns nothing also gives a null document and the
    // strict parser never sees empty text.
    if (text->empty()) {
        return Document();
    }
    return RequireObject(Platform::Json::ParseStrict(*text));
}

// Uses the cache copy only if it loads, is an object and matches the packaged kinds. A missing or
// empty copy falls through to the packaged resource without a warning from this function.
Document DeSerializeJsonDocFromCacheOrResource(std::string_view name, const TextCodec& decode) {
    const std::filesystem::path copy = Platform::Files::CacheDir() / std::string(name);
    if (Platform::Files::IsFile(copy)) {
        try {
            Document document = DeSerializeJsonDocFromFile(copy, decode);
            if (!document.IsNull()) {
                // A value of another kind than the packaged one would stop whatever reads that
                // item later (a turn routine, the count-down): such a copy counts as unreadable.
                Document packaged = DeSerializeJsonDocFromResource(name, decode);
                // With no packaged document there is nothing to compare with, so the cache copy is
                // accepted as it is.
                const std::optional<std::string> wrong =
                    packaged.IsNull() ? std::nullopt : CatalogueKinds::FirstMismatch(document, packaged);
                if (!wrong) {
                    return document;
                }
                Platform::Log::Warn(
                    "cache copy {} does not read as the packaged catalogue ({} holds another kind); using "
                    "the "
                    "packaged resource",
                    copy.string(), *wrong);
                // The packaged document was already loaded for the comparison, so it is returned
                // without a second read.
                return packaged;
            }
        } catch (const std::exception& e) {
            // A broken override must not hide the packaged data.
            Platform::Log::Warn("cache copy {} is not a JSON object ({}); using the packaged resource",
                                copy.string(), e.what());
        }
    }
    return DeSerializeJsonDocFromResource(name, decode);
}

// The decoder runs on the cache copy and on the packaged resource alike, so both must be stored
// encoded.
Document DeSerializeEncodedJsonDocFromCacheOrResource(std::string_view name) {
    return DeSerializeJsonDocFromCacheOrResource(name, [](std::string_view text) { return ROT47Str(text); });
}

bool SerializeJsonDocToFile(const std::filesystem::path& path, const Document& document) {
    return SerializeJsonDocToFile(path, document, JSON_ENCODER_DECODER);
}

bool SerializeJsonDocToFile(const std::filesystem::path& path, const Document& document,
                            const TextCodec& encode) {
    // Refusing a null document before any write leaves an existing file untouched.
    if (document.IsNull()) {
        return false;
    }
    // Covers writing the JSON, the encoder and the file write, so an exception from any of them
    // becomes a warning and false.
    try {
        std::string text = Platform::Json::Write(document);
        if (text.empty()) {
            return false;
        }
        if (encode) {
            text = encode(text);
        }
        return Platform::Files::WriteFileAtomic(path, text);
    } catch (const std::exception& e) {
        Platform::Log::Warn("cannot serialise a document to {}: {}", path.string(), e.what());
        return false;
    }
}

// ROT47 undoes itself, so the encoded loader above can read this output when the file lies in the
// cache folder under the resource's name.
bool SerializeJsonDocToEncodedFile(const std::filesystem::path& path, const Document& document) {
    return SerializeJsonDocToFile(path, document, [](std::string_view text) { return ROT47Str(text); });
}

std::string ROT47Str(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto unit = static_cast<unsigned char>(c);
        if (unit >= 33 && unit <= 126) {
            // Rotates by 47 within the 94 printable characters; the 14 is 47 - 33, which combines
            // removing the base with the shift. "A" (65) gives 79, then 112, "p"; "p" gives 126
            // mod 94 = 32, then 65, "A" again.
            c = static_cast<char>(33 + ((unit + 14) % 94));
        }
    }
    return out;
}

}  // namespace Orlo::Util
