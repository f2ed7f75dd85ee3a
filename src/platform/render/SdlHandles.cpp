/*
 * Gives each kind of handle the SDL or SDL_ttf call that releases it, chosen by overload on the
 * pointer type.
 */
#include "platform/render/SdlHandles.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace Platform {

void SdlDeleter::operator()(SDL_Window* p) const {
    SDL_DestroyWindow(p);
}
void SdlDeleter::operator()(SDL_Renderer* p) const {
    SDL_DestroyRenderer(p);
}
void SdlDeleter::operator()(SDL_Texture* p) const {
    SDL_DestroyTexture(p);
}
void SdlDeleter::operator()(SDL_Surface* p) const {
    SDL_FreeSurface(p);
}
void SdlDeleter::operator()(TTF_Font* p) const {
    TTF_CloseFont(p);
}

}  // namespace Platform
