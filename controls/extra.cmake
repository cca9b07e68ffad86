# The tool-strip button table of resources/button_commands.txt, made into
# code so that the table, the language file's strip checks and the button
# pictures share one source.
set(_button_src "${CMAKE_SOURCE_DIR}/resources/button_commands.txt")
set(_button_cpp "${CMAKE_BINARY_DIR}/generated/controls_button_commands.cpp")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_button_src}")
file(STRINGS "${_button_src}" _button_lines)
set(_button_rows "")
set(_category_rows "")
set(_button_count 0)
set(_category_count 0)
foreach(_line IN LISTS _button_lines)
  string(REGEX REPLACE "#.*$" "" _line "${_line}")
  string(STRIP "${_line}" _line)
  if(_line STREQUAL "")
    continue()
  endif()
  if(_line MATCHES "^button +([0-9]+) +([0-9]+) +(0x[0-9A-Fa-f]+) +([0-9]+) +([0-9]+)$")
    string(APPEND _button_rows "    {${CMAKE_MATCH_1}, ${CMAKE_MATCH_2} | ${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}, ${CMAKE_MATCH_5}},\n")
    math(EXPR _button_count "${_button_count} + 1")
  elseif(_line MATCHES "^category +([0-9]+) +([0-9]+) +([0-9]+) +([0-9]+)$")
    if(NOT CMAKE_MATCH_1 EQUAL _category_count)
      message(FATAL_ERROR "${_button_src}: category ${CMAKE_MATCH_1} out of order")
    endif()
    string(APPEND _category_rows "    {${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}},\n")
    math(EXPR _category_count "${_category_count} + 1")
  else()
    message(FATAL_ERROR "${_button_src}: cannot read '${_line}'")
  endif()
endforeach()
file(WRITE "${_button_cpp}.tmp"
"// Generated from resources/button_commands.txt by controls/extra.cmake.
#include \"controls/tool_strip_definitions.h\"

const ButtonCommandRow ButtonCommandTable[] = {
${_button_rows}    {0, 0, 0, 0},
};
const int kButtonCommandRows = ${_button_count};
const ButtonCategoryRow ButtonCategoryTable[] = {
${_category_rows}};
const int kButtonCategoryRows = ${_category_count};
")
file(COPY_FILE "${_button_cpp}.tmp" "${_button_cpp}" ONLY_IF_DIFFERENT)
target_sources(controls PRIVATE "${_button_cpp}")
