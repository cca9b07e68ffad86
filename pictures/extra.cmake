# The built-in picture library "pics.dll": a resource-only library of
# "JPG" pictures drawn at build time, beside the program and beside the
# test programs.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(_pics_folder "${CMAKE_BINARY_DIR}/generated/pics")
add_custom_command(
  OUTPUT "${_pics_folder}/pics.rc"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/scripts/make_picture_library.py" "${_pics_folder}"
  DEPENDS "${CMAKE_SOURCE_DIR}/scripts/make_picture_library.py"
  COMMENT "Drawing the pictures of pics.dll")
add_library(pics SHARED "${CMAKE_SOURCE_DIR}/resources/pics_library.c" "${_pics_folder}/pics.rc")
target_include_directories(pics PRIVATE "${_pics_folder}")
set_target_properties(pics PROPERTIES PREFIX "" OUTPUT_NAME "pics" RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
add_custom_command(TARGET pics POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/tests"
  COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:pics>" "${CMAKE_BINARY_DIR}/tests/pics.dll")
add_dependencies(pictures pics)
