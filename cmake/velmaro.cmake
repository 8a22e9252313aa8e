# Shared settings for the project's own targets.

set(VELMARO_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

function(velmaro_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
  # GCC 12 at -O2 and above reports overlapping copies inside std::string's own operator+
  # ("k" + std::to_string(i)) that cannot happen; the false report fails optimised builds of
  # ordinary code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL GNU AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

if(VELMARO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizers' instrumentation makes GCC's warning misfire inside the standard library
  # (clang has no such warning and refuses the option).
  if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

# A library of the project's own code with the usual settings.
function(velmaro_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${VELMARO_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  velmaro_settings(${name})
endfunction()

# A GoogleTest executable registered with CTest. Tests run from the build tree, with the
# user's data, cache and config folders pointed there too, so nothing touches the home folder.
# DRAWS: the tests open an offscreen window with a GL context and use no sound card. The GL
# driver is loaded and unloaded by Mesa, whose allocations the leak checker would report as
# ours from an unknown module, so leak checking is off for them (every other check stays).
function(velmaro_test name)
  cmake_parse_arguments(ARG "DRAWS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE VELMARO_SOURCE_DIR="${VELMARO_ROOT}")
  velmaro_settings(${name})
  set(environment
    "XDG_DATA_HOME=${CMAKE_BINARY_DIR}/xdg/data"
    "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/xdg/cache"
    "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/xdg/config")
  if(ARG_DRAWS)
    list(APPEND environment "SDL_VIDEODRIVER=offscreen" "SDL_AUDIODRIVER=dummy")
    if(VELMARO_SANITIZE)
      list(APPEND environment "ASAN_OPTIONS=detect_leaks=0")
    endif()
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
  # The environment is set once the tests are discovered: passed through the discovery, a
  # list loses every entry but its first.
  set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${environment_file}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${environment}\")\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt, in name order.
function(velmaro_add_subfolders)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT folders)
  foreach(folder IN LISTS folders)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()

# Sets `out` to a path that starts `target` on the build machine: the program itself, or, when
# cross-compiling, a script that starts it through the emulator, so that a test can run it
# as a child process without a binfmt handler.
function(velmaro_program_launcher out target)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${out} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
    return()
  endif()
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "\" \"" emulator)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}-emulated)
  file(GENERATE OUTPUT ${script}
    CONTENT "#!/bin/sh\nexec \"${emulator}\" \"$<TARGET_FILE:${target}>\" \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
      WORLD_READ WORLD_EXECUTE)
  set(${out} ${script} PARENT_SCOPE)
endfunction()
