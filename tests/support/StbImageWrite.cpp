// The one translation unit of the tests that holds stb_image_write's
// implementation; tests write their image fixtures with it.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
