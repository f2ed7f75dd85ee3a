/*
 * Answers questions about the machine from system files, POSIX calls and environment variables.
 * Nothing is kept between calls here, so each one looks again. Model, Name and SystemLanguage go
 * from the best source to weaker ones and end in "Unknown", so their callers need not handle an
 * error.
 */
#include "platform/device/Device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <utility>

#include "platform/files/Files.h"

namespace Platform::Device {

namespace {

std::string FirstLine(const char* path) {
    auto text = Files::ReadText(path);
    if (!text) {
        return {};
    }
    // Without a line break, end is npos and substr takes the whole text.
    const auto end = text->find_first_of("\r\n");
    std::string line = text->substr(0, end);
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

}  // namespace

std::string UniqueIdentifier() {
    return Files::DeviceId();
}

std::string Model() {
    const std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    // The product decides: a vendor without a product is ignored and the machine type from uname
    // is used.
    if (!product.empty()) {
        return vendor.empty() ? product : vendor + " " + product;
    }
    utsname info{};
    if (uname(&info) == 0) {
        return info.machine;
    }
    return "Unknown";
}

std::string Name() {
    // The array starts zeroed and gethostname is told of one byte less, so the last byte stays
    // zero and the name is terminated even if it was cut.
    std::array<char, 256> host{};
    if (gethostname(host.data(), host.size() - 1) == 0 && host[0] != '\0') {
        return host.data();
    }
    return "Unknown";
}

std::string SystemLanguage() {
    const char* locale = nullptr;
    // The first variable that is set and not empty wins, in the POSIX order of precedence; an
    // empty one counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            locale = value;
            break;
        }
    }
    if (locale == nullptr) {
        return "Unknown";
    }
    const std::string_view tag(locale);
    if (tag == "C" || tag.starts_with("C.") || tag == "POSIX") {
        return "English";
    }
    // Cuts territory, encoding and modifier: "pt_BR.UTF-8" becomes "pt", and a bare "de" stays
    // whole.
    const std::string_view code = tag.substr(0, tag.find_first_of("_.@-"));
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},        {"be", "Belarusian"},
        {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"zh", "Chinese"},       {"cs", "Czech"},
        {"da", "Danish"},    {"nl", "Dutch"},      {"en", "English"},       {"et", "Estonian"},
        {"fo", "Faroese"},   {"fi", "Finnish"},    {"fr", "French"},        {"de", "German"},
        {"el", "Greek"},     {"he", "Hebrew"},     {"hi", "Hindi"},         {"hu", "Hungarian"},
        {"is", "Icelandic"}, {"id", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},
        {"ko", "Korean"},    {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},
        {"nn", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},
        {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
        {"sk", "Slovak"},    {"sl", "Slovenian"},  {"es", "Spanish"},       {"sv", "Swedish"},
        {"th", "Thai"},      {"tr", "Turkish"},    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
    };
    // The match is exact and case-sensitive. Several codes may share a name, as "nb", "nn" and
    // "no" do, so a name does not lead back to one code.
    for (const auto& [iso, name] : kNames) {
        if (code == iso) {
            return std::string(name);
        }
    }
    return "Unknown";
}

bool CanLaunchApplication(std::string_view /*applicationId*/) {
    return false;
}

}  // namespace Platform::Device
