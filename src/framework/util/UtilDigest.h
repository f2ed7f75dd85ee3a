#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Value.h"

// A digest of a JSON value that does not depend on the order of object members.
namespace Orlo::Util {

// A new object with its keys in ascending order of their lower-case forms (keys equal in
// lower case keep their order), every value normalised in turn; a new array of normalised
// elements; any other value as it is.
Platform::Json::Value NormalizeJSONValue(const Platform::Json::Value& value);

// SHA1Encode (40 lower-case hex digits) of the compact JSON text of the normalised value; nullopt
// for a null value.
std::optional<std::string> SortAndGenerateHash(const Platform::Json::Value& value);

// The host of the social network's picture service (the profile-picture downloader's setting:
// configured per build; the default never resolves).
std::string SocialPictureHost();
void SetSocialPictureHost(std::string host);

// The square 100 x 100 profile-picture address for a user id; the empty text for an empty id.
std::string GetFBAvatarURL(std::string_view fbId);

}  // namespace Orlo::Util
