# Folder libraries that see only what they declare.
#
#   bl_folder(NAME [SOURCES file...] [SEES folder...] [LINKS target...]
#             [LINKS_AFTER target...] [OPTIONS flag...])
#
# declares the library bl_NAME of the sources in src/NAME/ (or SOURCES). It compiles against a
# view of src/ that holds only NAME and the folders it SEES, and what those see in turn, so an
# include of anything else fails to build. It links the libraries of the folders it sees, and
# LINKS. LINKS_AFTER are linked for whoever uses it: what runs behind a face.
# bl_finish_folders() makes the libraries declared so far; folders may see each other in any
# order of declaration before it.

set(BL_VIEWS_DIR ${CMAKE_BINARY_DIR}/views)
set_property(GLOBAL PROPERTY BL_PENDING_FOLDERS "")

function(bl_folder name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;SEES;LINKS;LINKS_AFTER;OPTIONS")
  foreach(key SOURCES SEES LINKS LINKS_AFTER OPTIONS)
    set_property(GLOBAL PROPERTY BL_FOLDER_${name}_${key} "${ARG_${key}}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY BL_PENDING_FOLDERS ${name})
endfunction()

# Every folder `name` sees, itself included.
function(bl_visible_folders name out)
  set(seen ${name})
  set(queue ${name})
  while(queue)
    list(POP_FRONT queue current)
    get_property(sees GLOBAL PROPERTY BL_FOLDER_${current}_SEES)
    foreach(next ${sees})
      if(NOT next IN_LIST seen)
        list(APPEND seen ${next})
        list(APPEND queue ${next})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(bl_finish_folders)
  get_property(pending GLOBAL PROPERTY BL_PENDING_FOLDERS)
  set_property(GLOBAL PROPERTY BL_PENDING_FOLDERS "")
  foreach(name ${pending})
    get_property(sources GLOBAL PROPERTY BL_FOLDER_${name}_SOURCES)
    get_property(sees GLOBAL PROPERTY BL_FOLDER_${name}_SEES)
    get_property(links GLOBAL PROPERTY BL_FOLDER_${name}_LINKS)
    get_property(after GLOBAL PROPERTY BL_FOLDER_${name}_LINKS_AFTER)
    get_property(options GLOBAL PROPERTY BL_FOLDER_${name}_OPTIONS)
    if(NOT sources)
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
    endif()

    set(view ${BL_VIEWS_DIR}/${name})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    bl_visible_folders(${name} visible)
    foreach(folder ${visible})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${view}/${folder} SYMBOLIC)
    endforeach()

    add_library(bl_${name} STATIC ${sources})
    target_include_directories(bl_${name} PRIVATE ${view})
    list(TRANSFORM sees PREPEND bl_ OUTPUT_VARIABLE seen_libraries)
    target_link_libraries(bl_${name} PUBLIC ${seen_libraries} ${links} INTERFACE ${after})
    if(options)
      target_compile_options(bl_${name} PRIVATE ${options})
    endif()
  endforeach()
endfunction()
