# Precompiled headers: the platform headers and the standard headers that
# nearly every source includes are parsed once per build, by `base`; every
# other C++ target reuses its header. The uninstaller's folders have their
# own definitions (an ANSI program) and are left alone. <string> and the
# headers that pull it in stay out: from a precompiled header, the
# compiler's bounds warnings see into the library's inline string code
# and report what they never report from the header itself.
option(QLV_PRECOMPILED_HEADERS "precompile the platform and standard headers" ON)
if(NOT QLV_PRECOMPILED_HEADERS)
  return()
endif()

set(qlv_pch_headers
  <windows.h> <cstdint> <cstring> <cwchar> <cstdio> <cstdlib> <cmath> <cwctype>
  <vector> <algorithm> <utility> <new> <initializer_list>)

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

# The test programs' own code is compiled without optimisation: the code
# under test is the libraries', optimised as the program ships it, while
# optimising the test files (GoogleTest's macros expand into much code)
# took most of the build's time. They share a header of their own that
# holds GoogleTest too. Benchmarks, the fuzz driver and the page-dump tool
# stay optimised: their own code is on the paths they time or repeat.
set(qlv_test_pch_cxx ${qlv_pch_cxx})
foreach(h <string> <memory> <map> <set> <functional> <gtest/gtest.h> <gmock/gmock.h>)
  list(APPEND qlv_test_pch_cxx "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
endforeach()
set(qlv_test_targets)
if(TARGET test_support)
  qlv_collect_targets("${CMAKE_SOURCE_DIR}/tests" tests_dir_targets)
  foreach(t ${tests_dir_targets})
    get_target_property(type ${t} TYPE)
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|SHARED_LIBRARY|OBJECT_LIBRARY)$"
       AND NOT t MATCHES "^(bench_|fuzz|pagedump)"
       AND (t STREQUAL "test_support" OR "${libs}" MATCHES "(^|;)(test_support|acceptance_driver|GTest::gtest)(;|$)"))
      list(APPEND qlv_test_targets ${t})
      # The compiler's collector runs less often in the large test files
      # (a sixth of their compile time), for a little more memory.
      target_compile_options(${t} PRIVATE -O0 --param=ggc-min-expand=100 --param=ggc-min-heapsize=262144)
    endif()
  endforeach()
  target_precompile_headers(test_support PRIVATE ${qlv_test_pch_cxx})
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
  if(cxx AND t IN_LIST qlv_test_targets)
    target_precompile_headers(${t} REUSE_FROM test_support)
  elseif(cxx)
    target_precompile_headers(${t} REUSE_FROM base)
  endif()
endforeach()
