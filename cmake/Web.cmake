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

# The browser build's own files: the node test driver's transcripts, the page.
set(BL_WEB_DIR ${CMAKE_CURRENT_SOURCE_DIR}/web)
