# Builds for the web (WebAssembly, WebGL 2) with Debian's emscripten, against the libraries
# scripts/web compiles from Debian's source packages into a prefix folder.
#
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/wasm32-emscripten.cmake \
#         -DVELMARO_WEB_PREFIX=<the library cache's prefix folder>
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMARO_WEB_PREFIX)
if(NOT VELMARO_WEB_PREFIX OR NOT EXISTS "${VELMARO_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "VELMARO_WEB_PREFIX must name the web libraries' prefix (scripts/web makes one)")
endif()
get_filename_component(VELMARO_WEB_PREFIX "${VELMARO_WEB_PREFIX}" ABSOLUTE)

# C++ exceptions as the native build has them. The web's C++ library has coroutines only as
# std::experimental, which its compiler accepts with a warning of the move to come.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -Wno-deprecated-experimental-coroutine")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
set(CMAKE_FIND_ROOT_PATH "${VELMARO_WEB_PREFIX}")
