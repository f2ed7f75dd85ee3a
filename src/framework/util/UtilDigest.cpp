/*
 * Hashes a JSON value after putting the members of its objects in order of their lower-cased keys,
 * and builds profile-picture addresses. The value is rebuilt recursively, written as compact text,
 * and that text is hashed. Array order is kept, so [1,2] and [2,1] are different inputs to the
 * hash. The picture host is held by the downloader class, so setting it here changes the
 * downloader's setting too.
 */
#include "framework/util/UtilDigest.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "framework/jobs/FacebookPictureDownloader.h"
#include "framework/util/Util.h"
#include "platform/json/Writer.h"

namespace Orlo::Util {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 127 would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

Platform::Json::Value Normalize(const Platform::Json::Value& value, int depth) {
    // Deeper than any document the reader accepts: a container that holds itself.
    if (depth > 512) {
        throw Platform::Json::WriteError("document nested too deeply");
    }
    if (value.IsObject()) {
        std::vector<std::pair<std::string, const Platform::Json::Value*>> members;
        members.reserve(value.Size());
        for (const auto& [key, member] : value.Members()) {
            members.emplace_back(Lower(key), &member);
        }
        // Positions are sorted instead of the members, so the original spelling of a key can still
        // be found by index; the lower-case form serves for comparison only. {"b":1,"A":2} gives
        // the order 1, 0 and the output {"A":2,"b":1}.
        std::vector<std::size_t> order(members.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return members[a].first < members[b].first; });
        Platform::Json::Value out = Platform::Json::Value::Object();
        const auto& original = value.Members();
        for (std::size_t i : order) {
            out.Set(original[i].first, Normalize(*members[i].second, depth + 1));
        }
        return out;
    }
    if (value.IsArray()) {
        Platform::Json::Value out = Platform::Json::Value::Array();
        for (const auto& element : value.Elements()) {
            out.Push(Normalize(element, depth + 1));
        }
        return out;
    }
    return value;
}

}  // namespace

Platform::Json::Value NormalizeJSONValue(const Platform::Json::Value& value) {
    return Normalize(value, 0);
}

std::optional<std::string> SortAndGenerateHash(const Platform::Json::Value& value) {
    // Only a null at the top gives no hash; a null inside an object or array is written and hashed
    // with the rest.
    if (value.IsNull()) {
        return std::nullopt;
    }
    return SHA1Encode(Platform::Json::Write(NormalizeJSONValue(value)));
}

std::string SocialPictureHost() {
    return Orlo::Core::FacebookPictureDownloader::GraphHost();
}
void SetSocialPictureHost(std::string host) {
    Orlo::Core::FacebookPictureDownloader::SetGraphHost(std::move(host));
}

std::string GetFBAvatarURL(std::string_view fbId) {
    if (fbId.empty()) {
        return {};
    }
    return "https://" + SocialPictureHost() + "/" + std::string(fbId) +
           "/picture?type=square&width=100&height=100";
}

}  // namespace Orlo::Util
