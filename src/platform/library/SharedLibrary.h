#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Platform {

// A shared library opened while the program runs rather than linked at its start: libraries that
// only some runs need (an HTTP client, the sound mixer) would otherwise be loaded and linked, with
// every library they bring, before the first frame of each run. The library stays loaded for the
// rest of the process once opened (its functions may still be called from static destructors), so
// going out of scope only drops this handle.
class SharedLibrary {
public:
    // Opens the library by its file or soname ("libcurl.so.4"); nullopt with the loader's reason
    // in `error` when it is not there or does not load.
    static std::optional<SharedLibrary> Open(const std::string& name, std::string* error);

    // The function named `symbol`, or false (with `fn` null) when the library has none.
    template <typename Fn>
    bool Bind(Fn*& fn, const char* symbol) const {
        fn = reinterpret_cast<Fn*>(Address(symbol));
        return fn != nullptr;
    }

    const std::string& Name() const { return name_; }

private:
    struct Closer {
        void operator()(void* handle) const;
    };
    SharedLibrary(std::string name, void* handle) : name_(std::move(name)), handle_(handle) {}
    void* Address(const char* symbol) const;

    std::string name_;
    std::unique_ptr<void, Closer> handle_;
};

}  // namespace Platform
