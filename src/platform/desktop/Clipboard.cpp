#include "platform/desktop/Clipboard.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/log/Log.h"

namespace Platform {

namespace {

std::string& ProcessCopy() {
    static std::string text;
    return text;
}

#ifdef __EMSCRIPTEN__
// SDL keeps a page's clipboard to itself; the browser's is asynchronous and may refuse (no tap
// yet, no secure context), which only the page's console learns.
EM_JS(void, WriteBrowserClipboard, (const char* utf8), {
    if (navigator.clipboard) {
        navigator.clipboard.writeText(UTF8ToString(utf8)).catch(function(){});
    }
});
#endif

bool SystemClipboardAvailable() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

bool Clipboard::SetText(const std::string& utf8) {
    ProcessCopy() = utf8;
#ifdef __EMSCRIPTEN__
    WriteBrowserClipboard(utf8.c_str());
    return true;
#endif
    if (!SystemClipboardAvailable()) {
        return false;
    }
    if (SDL_SetClipboardText(utf8.c_str()) != 0) {
        Log::Warn("The clipboard did not take the text: {}", SDL_GetError());
        return false;
    }
    return true;
}

std::string Clipboard::Text() {
    if (SystemClipboardAvailable() && SDL_HasClipboardText() == SDL_TRUE) {
        if (char* text = SDL_GetClipboardText()) {
            std::string copy(text);
            SDL_free(text);
            return copy;
        }
    }
    return ProcessCopy();
}

}  // namespace Platform
