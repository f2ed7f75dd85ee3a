#include "framework/storage/VLConstants.h"

#include "framework/storage/Settings.h"

namespace Velmora {

std::string VLConstants::AMPLITUDE_API_KEY() {
    // Our own development key; a deployment puts its real key in the settings file.
    return Orlo::Core::Settings::GetString(kAmplitudeApiKeySetting, "5c0e7a91d2b84f36a1e9c07d3b6f28a4");
}

}  // namespace Velmora
