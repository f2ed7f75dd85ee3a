#include "platform/desktop/Clipboard.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace Platform {

namespace {

std::string& ProcessCopy() {
    static std::string text;
    return text;
}

bool SystemClipboardAvailable() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

bool Clipboard::SetText(const std::string& utf8) {
    ProcessCopy() = utf8;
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
