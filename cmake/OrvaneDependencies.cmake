# Third-party libraries, all from Debian's packages (scripts/setup installs them).

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Lua is linked as its C++ build, so that an error raised inside a binding
# unwinds C++ frames instead of jumping over their destructors.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1-c++)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Images: PNG (what the game's pictures are) through libpng directly, JPEG
# through libjpeg-turbo directly (its scans bounded, its output straight into
# RGBA), BMP through SDL2_image.
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
# zlib (libpng's own) checks the data chunks the PNG decoder reads past libpng.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# Sound: OpenAL Soft plays, vorbisfile decodes Ogg Vorbis. The tests encode
# their Ogg fixtures with vorbisenc.
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

if(ORVANE_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ORVANE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
