# The browser build (emcmake with Debian's emscripten). Its sysroot hides /usr/include, so the
# header-only libraries are reached through a folder of our own that links to just them; its
# library cache is frozen, so nothing comes from emscripten's ports.
set(BL_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${BL_WEB_INCLUDE})
foreach(header_dir nlohmann glm)
  file(CREATE_LINK /usr/include/${header_dir} ${BL_WEB_INCLUDE}/${header_dir} SYMBOLIC)
endforeach()
add_library(bl_web_headers INTERFACE)
target_include_directories(bl_web_headers SYSTEM INTERFACE ${BL_WEB_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS bl_web_headers)
add_library(glm::glm ALIAS bl_web_headers)
# No threads in the page (they would need cross-origin isolation headers from every host): the
# engine runs its background work on the main thread instead.
add_library(Threads::Threads INTERFACE IMPORTED)
set(BL_THREADS OFF CACHE BOOL "" FORCE)

# Scene files are parsed with exceptions (nlohmann reports errors by throwing); wasm's own
# exception handling is smaller and faster than the JavaScript-based one.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
# libc++ 13 offers coroutines only as <experimental/coroutine> (platform/Coroutine.h).
add_compile_options(-Wno-deprecated-experimental-coroutine)
# clang 14 takes a routine that starts its own next round (a blinking loop) for endless
# recursion; the call only makes a suspended coroutine.
add_compile_options(-Wno-infinite-recursion)

# The browser's builds of SDL2, Box2D and the SDL2 libraries (scripts/web-libs).
set(BL_WEB_LIBS "" CACHE PATH "Install prefix of the libraries built for the browser")
if(NOT EXISTS ${BL_WEB_LIBS}/.complete)
  message(FATAL_ERROR "BL_WEB_LIBS does not name the browser's libraries: run scripts/web, which "
                      "builds them once (scripts/web-libs) and passes their folder")
endif()
list(APPEND CMAKE_PREFIX_PATH ${BL_WEB_LIBS})
list(APPEND CMAKE_FIND_ROOT_PATH ${BL_WEB_LIBS})
# Named one by one: find_package(SDL2) would otherwise take the sysroot's stub for emscripten's
# own SDL2 port, which downloads.
foreach(package SDL2 SDL2_image SDL2_ttf SDL2_mixer box2d)
  set(${package}_DIR ${BL_WEB_LIBS}/lib/cmake/${package} CACHE PATH "" FORCE)
endforeach()
# emcc puts the sysroot's SDL 1 headers (include/SDL) on every include path; SDL2's own folder
# must come first, or SDL_mixer.h's "SDL_stdinc.h" finds SDL 1's.
include_directories(BEFORE ${BL_WEB_LIBS}/include/SDL2)
# Found once for every folder. Static builds of SDL2_image, SDL2_ttf and SDL2_mixer name their
# targets NAME-static: the desktop's names point at them.
foreach(package SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${package} REQUIRED GLOBAL)
endforeach()
foreach(package SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${package}::${package})
    add_library(${package}::${package} INTERFACE IMPORTED GLOBAL)
    target_link_libraries(${package}::${package} INTERFACE ${package}::${package}-static)
  endif()
endforeach()
# SDL2's audio calls back into wasm through dynCall and resumes its audio context at the first
# tap through autoResumeAudioContext; emscripten leaves both out unless asked.
# The list is in a file: CMake cannot pass its '$' through Ninja and the shell.
set_property(TARGET SDL2::SDL2-static APPEND PROPERTY INTERFACE_LINK_OPTIONS
             -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web-library-funcs.json)

# The browser build's own files: the node test driver's transcripts, the page.
set(BL_WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/web)
