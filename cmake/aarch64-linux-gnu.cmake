# Cross-builds for 64-bit ARM Linux with Debian's cross compiler, against a sysroot of Debian's
# arm64 packages (scripts/cross-check makes one). Programs built here, tests included, run
# under qemu-user, which finds the sysroot's loader and libraries through -L.
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
#         -DVELMARO_SYSROOT=build-arm64/sysroot
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The compiler checks configure small projects of their own; they need the sysroot too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELMARO_SYSROOT)
if(NOT VELMARO_SYSROOT OR NOT IS_DIRECTORY "${VELMARO_SYSROOT}/usr/lib/aarch64-linux-gnu")
  message(FATAL_ERROR "VELMARO_SYSROOT must name an arm64 sysroot (scripts/cross-check makes one)")
endif()
get_filename_component(VELMARO_SYSROOT "${VELMARO_SYSROOT}" ABSOLUTE)

# CMake learns the compiler's own include folders from its -v output and leaves them out of
# -isystem flags. A launcher that rewrites absolute paths into relative ones (ccache with a
# base_dir) makes that output name the sysroot's folders relative to CMake's scratch folder,
# which CMake resolves one level too high. <sysroot>/usr/include then goes on the command line
# as -isystem, ahead of the C++ library's headers and the cross toolchain's C library, and the
# sysroot's C library headers mix with the toolchain's (a fresh sysroot's glibc has a different
# pthread_cond_t). The compiler checks bypass ccache (they are small); builds still use it.
set(ENV{CCACHE_DISABLE} 1)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_SYSROOT "${VELMARO_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${VELMARO_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the sysroot's .pc files and prefixes the paths they give.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${VELMARO_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${VELMARO_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${VELMARO_SYSROOT}/usr/share/pkgconfig")

find_program(VELMARO_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${VELMARO_QEMU};-L;${VELMARO_SYSROOT}")
