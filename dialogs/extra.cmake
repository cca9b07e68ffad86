# The child templates of the common file dialog are resources of every
# program that runs it (the viewer and the test programs): they go to
# everything that links the subsystems, once that target exists.
function(qlv_add_file_dialog_resources)
  target_sources(qlv_all INTERFACE "${CMAKE_SOURCE_DIR}/resources/file_dialog.rc")
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL qlv_add_file_dialog_resources)
