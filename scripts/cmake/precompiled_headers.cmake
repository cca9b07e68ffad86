# Precompiled headers: the platform and standard headers that nearly every
# source includes are parsed once per build, by `base` for the libraries and
# programs and by `test_support` (with GoogleTest) for the tests; every
# other C++ target reuses one of those two. The uninstaller's folders have
# their own definitions (an ANSI program) and are left alone.
option(QLV_PRECOMPILED_HEADERS "precompile the platform and standard headers" ON)
if(NOT QLV_PRECOMPILED_HEADERS)
  return()
endif()

set(qlv_pch_headers
  <windows.h> <cstdint> <cstring> <cwchar> <cstdio> <cstdlib> <cmath> <cwctype>
  <vector> <string> <algorithm> <memory> <functional> <utility> <new> <initializer_list>)

function(qlv_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    if(NOT sub MATCHES "/uninstall$")
      qlv_collect_targets("${sub}" more)
      list(APPEND targets ${more})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(qlv_has_cxx target out)
  get_target_property(sources ${target} SOURCES)
  set(found FALSE)
  foreach(s ${sources})
    if(s MATCHES "\\.cpp$")
      set(found TRUE)
      break()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(qlv_pch_cxx)
foreach(h ${qlv_pch_headers})
  list(APPEND qlv_pch_cxx "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
endforeach()

target_precompile_headers(base PRIVATE ${qlv_pch_cxx})
set(test_host "")
if(TARGET test_support)
  target_precompile_headers(test_support PRIVATE ${qlv_pch_cxx}
    "$<$<COMPILE_LANGUAGE:CXX>:<gtest/gtest.h$<ANGLE-R>>")
  set(test_host test_support)
endif()

qlv_collect_targets("${CMAKE_SOURCE_DIR}" all_targets)
foreach(t ${all_targets})
  if(t STREQUAL "base" OR t STREQUAL "test_support")
    continue()
  endif()
  get_target_property(type ${t} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|SHARED_LIBRARY|OBJECT_LIBRARY)$")
    continue()
  endif()
  qlv_has_cxx(${t} cxx)
  if(NOT cxx)
    continue()
  endif()
  # Tests link test_support, whose definitions they share.
  get_target_property(links ${t} LINK_LIBRARIES)
  if(test_host AND links AND "test_support" IN_LIST links)
    target_precompile_headers(${t} REUSE_FROM test_support)
  else()
    get_target_property(dir ${t} SOURCE_DIR)
    target_precompile_headers(${t} REUSE_FROM base)
  endif()
endforeach()
