# Every file the build places beside the viewer's program (the top of the
# build folder: program, language, image, pictures and hyphenation files)
# must be in the uninstaller's list, or an uninstall would leave it behind.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/uninstall/shipped_files.cmake)
file(GLOB beside LIST_DIRECTORIES false RELATIVE ${BUILD_DIR}
     ${BUILD_DIR}/*.exe ${BUILD_DIR}/*.dll ${BUILD_DIR}/*.dwr ${BUILD_DIR}/*.iwr ${BUILD_DIR}/*.hyn)
string(TOLOWER "${QLV_FILES_BESIDE_PROGRAM}" known)
set(unknown "")
foreach(name ${beside})
  string(TOLOWER "${name}" lower)
  if(NOT lower IN_LIST known)
    list(APPEND unknown ${name})
  endif()
endforeach()
if(unknown)
  message(FATAL_ERROR "beside the program but unknown to the uninstaller: ${unknown} "
                      "(add them to uninstall/shipped_files.cmake)")
endif()
message(STATUS "beside the program, all known to the uninstaller: ${beside}")
