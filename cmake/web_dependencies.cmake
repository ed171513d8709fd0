# The browser build's libraries, under the same target names the desktop build finds, so the
# layers link them the same way. tools/build_web_deps compiles the ones that need compiling
# from Debian's source packages into VELKAR_WEB_DEPS; the header-only ones are the installed
# headers, reached through a folder of links that holds nothing else of /usr/include.
set(VELKAR_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where tools/build_web_deps installed the WebAssembly libraries")
set(web_lib "${VELKAR_WEB_DEPS}/lib")
set(web_include "${VELKAR_WEB_DEPS}/include")
if(NOT EXISTS "${web_lib}/libSDL2.a")
  message(FATAL_ERROR "no WebAssembly libraries in ${VELKAR_WEB_DEPS}: run tools/build_web (or tools/build_web_deps)")
endif()

function(velkar_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs "")
  foreach(lib ${ARG_LIBS})
    list(APPEND libs "${web_lib}/lib${lib}.a")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs};${ARG_OPTIONS}"
                                           INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                           INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()

velkar_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${web_include}/SDL2;${web_include}")
# WebGL 2 is the OpenGL ES 3.0 the shaders are written for; emscripten links it itself.
velkar_web_library(OpenGL::GL)
velkar_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${web_include}")
velkar_web_library(PkgConfig::BULLET LIBS bullet INCLUDES "${web_include}/bullet")
velkar_web_library(PkgConfig::SNDFILE LIBS sndfile INCLUDES "${web_include}")
velkar_web_library(PkgConfig::VORBISFILE LIBS vorbisfile vorbis ogg INCLUDES "${web_include}")
velkar_web_library(PkgConfig::STB LIBS stb INCLUDES "${web_include}/stb")
velkar_web_library(PkgConfig::MD LIBS md INCLUDES "${web_include}")
velkar_web_library(glm::glm INCLUDES "${web_include}/headers")
velkar_web_library(nlohmann_json::nlohmann_json INCLUDES "${web_include}/headers")
velkar_web_library(fmt::fmt INCLUDES "${web_include}/headers" DEFINES FMT_HEADER_ONLY)
velkar_web_library(spdlog::spdlog INCLUDES "${web_include}/headers" DEFINES "SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY")
velkar_web_library(CLI11::CLI11 INCLUDES "${web_include}/headers")
# Emscripten's OpenAL over Web Audio.
set(OPENAL_LIBRARY "-lopenal")
set(OPENAL_INCLUDE_DIR "")
# Emscripten's platform file does not say how its linker links an archive whole.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
