// The one translation unit that holds stb_image's implementation, for the
// window's icons and the renderer's surfaces alike.
//
// Only the three formats the engine loads are built. Images are limited in
// size before decoding (Renderer::Surface::MaxPixelBytes); the dimension
// limit here is the decoder's own second guard. Rows are never flipped by the
// decoder: its flip switch is process-wide, and the engine turns rows
// bottom-up itself.

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS (1 << 16)
#include <stb/stb_image.h>
