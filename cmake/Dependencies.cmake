# Every dependency is a Debian package; quarle.sh installs the ones that are missing.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(MONO REQUIRED IMPORTED_TARGET mono-2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
# The screen renderer draws with SDL2's renderer and its text with SDL2_ttf (FreeType).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
# The UI's default font, for Latin and Chinese text alike (fonts-wqy-microhei); a build for
# another system may point it at any TrueType or OpenType file (collections: face 0).
find_file(QUARLE_DEFAULT_FONT NAMES wqy-microhei.ttc PATHS /usr/share/fonts/truetype/wqy REQUIRED
          DOC "Font file that texts without a font of their own are laid out and drawn with")
# Debian ships cpp-httplib compiled (with TLS, zlib and brotli); the target carries the matching
# defines, which every user of the header must see.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_program(MCS mcs REQUIRED)
find_program(MONO_EXE mono REQUIRED)
if(QUARLE_TESTS)
  find_package(GTest REQUIRED)
  find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
endif()
if(QUARLE_BENCH)
  find_package(benchmark REQUIRED)
endif()
