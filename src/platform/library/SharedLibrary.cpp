#include "platform/library/SharedLibrary.h"

#include <dlfcn.h>

namespace Platform {

std::optional<SharedLibrary> SharedLibrary::Open(const std::string& name, std::string* error) {
    // Local: its symbols do not stand in for anyone else's. Never unloaded: nothing tracks which
    // callbacks or static destructors still point into it.
    void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        if (error != nullptr) {
            const char* why = ::dlerror();
            *error = why != nullptr ? why : "cannot load " + name;
        }
        return std::nullopt;
    }
    return SharedLibrary(name, handle);
}

void* SharedLibrary::Address(const char* symbol) const {
    return ::dlsym(handle_.get(), symbol);
}

void SharedLibrary::Closer::operator()(void* handle) const {
    ::dlclose(handle);
}

}  // namespace Platform
