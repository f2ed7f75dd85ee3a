#pragma once

#include <string>
#include <string_view>

// What the device says about itself, as a phone's device-info call would.
namespace Platform::Device {

// The device's stable unique identifier (Files::DeviceId).
std::string UniqueIdentifier();
// The hardware model ("<vendor> <product>" from the firmware tables, else the machine type).
std::string Model();
// The name the user gave the device (the host name).
std::string Name();
// The English name of the system language ("English", "German", ...; "Unknown" when it
// cannot be told), from LC_ALL, LC_MESSAGES or LANG.
std::string SystemLanguage();
// Whether the platform can make a launch request for another application by its id. A desktop
// has no such registry, so never.
bool CanLaunchApplication(std::string_view applicationId);

}  // namespace Platform::Device
