# The libraries of the web build, as the same imported targets the native build finds with
# CMake, from the prefix folder that scripts/web fills (VELMARO_WEB_PREFIX).

set(web_include ${VELMARO_WEB_PREFIX}/include)
set(web_lib ${VELMARO_WEB_PREFIX}/lib)

function(velmaro_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES;DEPENDS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND files ${web_lib}/lib${lib}.a)
  endforeach()
  target_link_libraries(${target} INTERFACE ${files} ${ARG_DEPENDS})
  target_include_directories(${target} SYSTEM INTERFACE ${ARG_INCLUDES})
  target_compile_definitions(${target} INTERFACE ${ARG_DEFINES})
endfunction()

# Headers copied from the native -dev packages.
velmaro_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_include}/headers)
velmaro_web_library(glm::glm INCLUDES ${web_include}/headers)
velmaro_web_library(CLI11::CLI11 INCLUDES ${web_include}/headers)
velmaro_web_library(fmt::fmt INCLUDES ${web_include}/headers DEFINES FMT_HEADER_ONLY)
velmaro_web_library(spdlog::spdlog INCLUDES ${web_include}/headers
  DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
# ICU's UTF-8 macros, which need no library: numbers come from the browser's Intl instead.
velmaro_web_library(ICU::uc INCLUDES ${web_include}/headers)

velmaro_web_library(simdjson::simdjson LIBS simdjson INCLUDES ${web_include})
velmaro_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES ${web_include})
velmaro_web_library(ZLIB::ZLIB LIBS z INCLUDES ${web_include})
velmaro_web_library(PNG::PNG LIBS png INCLUDES ${web_include} DEPENDS ZLIB::ZLIB)
velmaro_web_library(PkgConfig::BULLET LIBS BulletSoftBody BulletDynamics BulletCollision LinearMath
  INCLUDES ${web_include}/bullet)
velmaro_web_library(PkgConfig::IMGUI LIBS imgui INCLUDES ${web_include}/imgui)
velmaro_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES ${web_include}/SDL2)
velmaro_web_library(SDL2_mixer::SDL2_mixer LIBS SDL2_mixer INCLUDES ${web_include}/SDL2
  DEPENDS SDL2::SDL2)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
