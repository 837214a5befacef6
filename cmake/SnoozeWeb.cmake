# The browser build's libraries (included by SnoozeDeps.cmake when the compiler is Emscripten):
# the static WebAssembly libraries scripts/web-deps.sh built from Debian's sources, named by
# path under the same target names the desktop build uses. Nothing here names a library as
# -l<name>: that would make Emscripten fetch its own port from the internet.
set(SNOOZE_WEB_DEPS "" CACHE PATH
  "The prefix scripts/web-deps.sh installed the browser build's libraries into (scripts/web.sh sets it)")
if(NOT EXISTS "${SNOOZE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in ${SNOOZE_WEB_DEPS}: bash scripts/web.sh build makes them")
endif()

function(snooze_web_library target)
  cmake_parse_arguments(arg "" "FILE" "INCLUDES;LINKS;DEFINES" ${ARGN})
  if(arg_FILE)
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${SNOOZE_WEB_DEPS}/lib/${arg_FILE}")
  else()
    add_library(${target} INTERFACE IMPORTED GLOBAL)
  endif()
  set(includes "")
  foreach(dir ${arg_INCLUDES})
    list(APPEND includes "${SNOOZE_WEB_DEPS}/${dir}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${arg_LINKS}" INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

snooze_web_library(SDL2::SDL2 FILE libSDL2.a INCLUDES include/SDL2 include)
snooze_web_library(SDL2_image::SDL2_image FILE libSDL2_image.a LINKS SDL2::SDL2)
snooze_web_library(snooze_web_freetype FILE libfreetype.a)
snooze_web_library(SDL2_ttf::SDL2_ttf FILE libSDL2_ttf.a LINKS SDL2::SDL2 snooze_web_freetype)
snooze_web_library(SDL2_mixer::SDL2_mixer FILE libSDL2_mixer.a LINKS SDL2::SDL2)
snooze_web_library(box2d::box2d FILE libbox2d.a INCLUDES include)
snooze_web_library(fmt::fmt FILE libfmt.a INCLUDES include)
snooze_web_library(spdlog::spdlog FILE libspdlog.a INCLUDES include LINKS fmt::fmt
  DEFINES SPDLOG_COMPILED_LIB SPDLOG_FMT_EXTERNAL SPDLOG_NO_THREAD_ID)
snooze_web_library(nlohmann_json::nlohmann_json INCLUDES include)
snooze_web_library(CLI11::CLI11 INCLUDES include)
snooze_web_library(ZLIB::ZLIB FILE libz.a INCLUDES include)
snooze_web_library(zstd::libzstd_static FILE libzstd.a INCLUDES include)

# The runtime data folder comes from a host build, made lighter for a phone's download
# (scripts/web.sh makes both): its generators are programs that run at build time, which a
# WebAssembly build cannot run itself.
set(SNOOZE_WEB_ASSETS "${PROJECT_SOURCE_DIR}/build/web/assets" CACHE PATH
  "The runtime data folder packed into the browser build")
# Exceptions are caught in the browser too (JSON and command-line errors are reported, not fatal).
add_compile_options(-fexceptions)
# Its C++ library has only the experimental coroutine header, which this compiler accepts with a
# warning about a later compiler; routines work the same (engine/time/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
