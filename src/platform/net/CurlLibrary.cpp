/*
 * Opens libcurl at run time, looks up each function the HTTP code calls and runs curl's global
 * initialisation. Get does this on its first call and hands out the same table of pointers
 * afterwards, or null when a step failed.
 */
#ifndef __EMSCRIPTEN__

#include "platform/net/CurlLibrary.h"

#include <optional>
#include <string>

#include "platform/library/SharedLibrary.h"
#include "platform/log/Log.h"

namespace Platform::Net {

namespace {

// The soname of the ABI these headers describe.
constexpr const char* kCurlSoname = "libcurl.so.4";

std::optional<CurlLibrary> Load() {
    std::string error;
    // Static so that the library stays open after Load returns: the pointers in the table lead
    // into it.
    static std::optional<SharedLibrary> library = SharedLibrary::Open(kCurlSoname, &error);
    if (!library) {
        Log::Warn("http: cannot load {} ({}); no transfers", kCurlSoname, error);
        return std::nullopt;
    }
    CurlLibrary c;
    // The chain stops at the first name that cannot be bound, and a partly filled table is never
    // handed out.
    const bool bound = library->Bind(c.easy_init, "curl_easy_init") &&
                       library->Bind(c.easy_cleanup, "curl_easy_cleanup") &&
                       library->Bind(c.easy_setopt, "curl_easy_setopt") &&
                       library->Bind(c.easy_getinfo, "curl_easy_getinfo") &&
                       library->Bind(c.easy_strerror, "curl_easy_strerror") &&
                       library->Bind(c.slist_append, "curl_slist_append") &&
                       library->Bind(c.slist_free_all, "curl_slist_free_all") &&
                       library->Bind(c.multi_init, "curl_multi_init") &&
                       library->Bind(c.multi_cleanup, "curl_multi_cleanup") &&
                       library->Bind(c.multi_add_handle, "curl_multi_add_handle") &&
                       library->Bind(c.multi_remove_handle, "curl_multi_remove_handle") &&
                       library->Bind(c.multi_perform, "curl_multi_perform") &&
                       library->Bind(c.multi_poll, "curl_multi_poll") &&
                       library->Bind(c.multi_info_read, "curl_multi_info_read");
    // Kept out of the table because it is called just once, here, before a caller can get at the
    // other functions.
    decltype(&curl_global_init) globalInit = nullptr;
    if (!bound || !library->Bind(globalInit, "curl_global_init")) {
        Log::Warn("http: {} lacks a function this build calls; no transfers", kCurlSoname);
        return std::nullopt;
    }
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        Log::Warn("http: curl_global_init failed; no transfers");
        return std::nullopt;
    }
    return c;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
    // The static's initialiser runs once even when threads race here. A failure is kept too, so
    // later calls return null without trying or warning again.
    static const std::optional<CurlLibrary> loaded = Load();
    return loaded ? &*loaded : nullptr;
}

}  // namespace Platform::Net

#endif
