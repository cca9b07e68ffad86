# The link half of the layer rule: each library is linked whole into a
# throwaway DLL with only the libraries of its own layer and those below
# (and the third-party and system libraries), so a symbol that it takes from
# a higher layer fails the build with the object and function that use it
# and the source line where the symbol's name stands.
# A library that layers_pending.txt still lists as "link LIBRARY" is not
# linked alone, and the references from its objects are let pass in the
# links of the libraries above it (scripts/layer_link.py judges each
# undefined reference by the object it stands in).
set(pending_links)
if(EXISTS "${CMAKE_SOURCE_DIR}/layers_pending.txt")
  file(STRINGS "${CMAKE_SOURCE_DIR}/layers_pending.txt" pending_lines REGEX "^link ")
  foreach(line ${pending_lines})
    string(REGEX REPLACE "^link +([^ #]+).*" "\\1" name "${line}")
    string(REPLACE "/" "_" name "${name}")
    list(APPEND pending_links "${name}")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/layers_pending.txt")
endif()

set(pending_archives)
foreach(name ${pending_links})
  list(APPEND pending_archives "lib${name}.a")
endforeach()
string(JOIN " " pending_archives ${pending_archives})
find_program(QLV_LINK_PYTHON python3 REQUIRED)

add_custom_target(layer_link_check ALL)
set(allowed)
foreach(layer ${QLV_LAYERS})
  string(REPLACE " " ";" folders "${layer}")
  set(in_layer)
  foreach(folder ${folders})
    string(REPLACE "/" "_" lib "${folder}")
    if(TARGET ${lib})
      list(APPEND in_layer ${lib})
    endif()
  endforeach()
  list(APPEND allowed ${in_layer})
  foreach(lib ${in_layer})
    if(lib IN_LIST pending_links)
      continue()
    endif()
    set(others ${allowed})
    list(REMOVE_ITEM others ${lib})
    add_library(layer_link_${lib} SHARED EXCLUDE_FROM_ALL "${CMAKE_SOURCE_DIR}/scripts/cmake/layer_link_stub.c")
    set_target_properties(layer_link_${lib} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/layer-link"
                          RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/layer-link"
                          ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/layer-link" LINKER_LANGUAGE CXX)
    add_dependencies(layer_link_${lib} ${lib} ${others})
    set(archives)
    foreach(other ${others})
      list(APPEND archives "$<TARGET_FILE:${other}>")
    endforeach()
    target_link_libraries(layer_link_${lib} PRIVATE
      "-Wl,--whole-archive" "$<TARGET_FILE:${lib}>" "-Wl,--no-whole-archive"
      "-Wl,--start-group" ${archives} ${QLV_THIRD_PARTY} ${QLV_WIN32_LIBS} "-Wl,--end-group")
    set_target_properties(layer_link_${lib} PROPERTIES RULE_LAUNCH_LINK
      "${QLV_LINK_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/layer_link.py ${CMAKE_SOURCE_DIR} ${pending_archives} --")
    add_dependencies(layer_link_check layer_link_${lib})
  endforeach()
endforeach()
