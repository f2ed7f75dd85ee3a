#pragma once

#include <curl/curl.h>

namespace Platform::Net {

// libcurl's functions, loaded the first time a transfer starts rather than linked at the
// program's start: curl brings about thirty shared libraries (TLS, Kerberos, LDAP, SSH...) whose
// loading and linking every run paid before its first frame, while nothing is sent that early.
// The header's own declarations give each pointer its type.
struct CurlLibrary {
    // The loaded library with curl_global_init done, or nullptr (the reason logged once) when it
    // cannot be loaded. Thread-safe; loads once.
    static const CurlLibrary* Get();

    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
};

}  // namespace Platform::Net
