# qarn_add_layer(<target> FOLDERS <folder>... [SOURCES <file>...] [EXCLUDE <file>...]
#                LINKS <target>... PCH <header>...)
#
# A static library of every .cpp under the folders (recursively, so new files need no edit here).
# Headers are included by their path from the repository root ("engine/Processor.h"); the library
# publishes an include root that holds only its own folders, so a target sees exactly the folders
# of the layers it links. Paths are relative to PROJECT_SOURCE_DIR.
function(qarn_add_layer target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;SOURCES;EXCLUDE;LINKS;PCH" ${ARGN})

  set(include_root "${PROJECT_BINARY_DIR}/layer-include/${target}")
  file(REMOVE_RECURSE "${include_root}")
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
    # The folder may not exist yet; the link is made anyway so its first files are seen.
    get_filename_component(parent "${include_root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${include_root}/${folder}" SYMBOLIC)
  endforeach()
  foreach(file IN LISTS ARG_SOURCES)
    list(APPEND sources "${PROJECT_SOURCE_DIR}/${file}")
  endforeach()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${PROJECT_SOURCE_DIR}/${file}")
  endforeach()

  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${include_root}>")
  target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  qarn_apply_warnings(${target})
  if(ARG_PCH)
    target_precompile_headers(${target} PRIVATE ${ARG_PCH})
  endif()
endfunction()
