# The hyphenation dictionaries, beside the language resource file (the
# program's folder and the test programs'), under the names the language
# records give: English (US) from the dependency prefix, German from the
# system's hyphen-de package.
set(QLV_GERMAN_HYPHENATION "/usr/share/hyphen/hyph_de_DE.dic" CACHE FILEPATH "German hyphenation patterns")
set(hyphenation_outputs "${CMAKE_BINARY_DIR}/useng.hyn" "${CMAKE_BINARY_DIR}/tests/useng.hyn")
set(hyphenation_commands
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/tests"
  COMMAND ${CMAKE_COMMAND} -E copy "${QLV_DEPS}/hyph_en_US.dic" "${CMAKE_BINARY_DIR}/useng.hyn"
  COMMAND ${CMAKE_COMMAND} -E copy "${QLV_DEPS}/hyph_en_US.dic" "${CMAKE_BINARY_DIR}/tests/useng.hyn")
set(hyphenation_sources "${QLV_DEPS}/hyph_en_US.dic")
if(EXISTS "${QLV_GERMAN_HYPHENATION}")
  list(APPEND hyphenation_outputs "${CMAKE_BINARY_DIR}/deutsch.hyn" "${CMAKE_BINARY_DIR}/tests/deutsch.hyn")
  list(APPEND hyphenation_commands
    COMMAND ${CMAKE_COMMAND} -E copy "${QLV_GERMAN_HYPHENATION}" "${CMAKE_BINARY_DIR}/deutsch.hyn"
    COMMAND ${CMAKE_COMMAND} -E copy "${QLV_GERMAN_HYPHENATION}" "${CMAKE_BINARY_DIR}/tests/deutsch.hyn")
  list(APPEND hyphenation_sources "${QLV_GERMAN_HYPHENATION}")
endif()
add_custom_command(OUTPUT ${hyphenation_outputs} ${hyphenation_commands}
  DEPENDS ${hyphenation_sources} COMMENT "Copying the hyphenation dictionaries")
add_custom_target(hyphenation_dictionaries ALL DEPENDS ${hyphenation_outputs})
