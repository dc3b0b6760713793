/*
 * Hands the address to the replacement opener if one is set, otherwise to SDL.
 */
#include "app/UrlOpener.h"

#include <SDL.h>

bool UrlOpener::open(const std::string& url, std::string& error) {
    if (opener_) return opener_(url, error);
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}
