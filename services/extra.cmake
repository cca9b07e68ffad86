# Character-class and Unicode-block tables, generated from the Unicode data
# files of the build machine.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(QLV_UNICODE_DATA "/usr/share/unicode" CACHE PATH "folder of UnicodeData.txt and Blocks.txt")
set(char_tables_cpp "${CMAKE_BINARY_DIR}/generated/services/char_tables_data.cpp")
add_custom_command(
  OUTPUT "${char_tables_cpp}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated/services"
  COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/scripts/make_char_tables.py"
          "${QLV_UNICODE_DATA}/UnicodeData.txt" "${QLV_UNICODE_DATA}/Blocks.txt" "${char_tables_cpp}"
  DEPENDS "${CMAKE_SOURCE_DIR}/scripts/make_char_tables.py"
          "${QLV_UNICODE_DATA}/UnicodeData.txt" "${QLV_UNICODE_DATA}/Blocks.txt"
  COMMENT "Generating the character tables")
target_sources(services PRIVATE "${char_tables_cpp}")
