# The standard library of the Android toolchain. C++ libraries that Debian compiles for libstdc++
# cannot be linked with it: those that the tests need are built from source in its build.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <version>
#ifndef _LIBCPP_VERSION
#error libstdc++
#endif
int main() {}" TIDEWELL_USES_LIBCXX)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json REQUIRED)

pkg_check_modules(Crypto REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(Curl REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(FreeType REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HttpLib REQUIRED IMPORTED_TARGET cpp-httplib openssl)
pkg_check_modules(Icu REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(ImGui REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(Sdl REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SimdJson REQUIRED IMPORTED_TARGET simdjson)
pkg_check_modules(Sodium REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(Spng REQUIRED IMPORTED_TARGET spng)
pkg_check_modules(Zip REQUIRED IMPORTED_TARGET libzip)

find_file(TIDEWELL_DEFAULT_FONT wqy-microhei.ttc
  PATHS /usr/share/fonts/truetype/wqy NO_CMAKE_FIND_ROOT_PATH REQUIRED)
