// A surface saved as JPEG bytes in memory (SDL2_image), for the house-ad peer's pictures and the
// decode benchmark.
#pragma once

#include <SDL2/SDL_image.h>

#include <string>
#include <vector>

namespace QuillTest {

/// The surface as a JPEG of quality 90; `capacity` bounds the encoded size. Frees the surface.
inline std::string JpegBytes(SDL_Surface* s, std::size_t capacity) {
    std::vector<char> buf(capacity);
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), static_cast<int>(buf.size()));
    IMG_SaveJPG_RW(s, rw, 0, 90);
    const auto size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return std::string(buf.data(), static_cast<std::size_t>(size));
}

}  // namespace QuillTest
