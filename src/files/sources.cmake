# The reader and its parts that need no windows live in torvik_core, so that
# the fuzz target can be built from them alone.
set(TORVIK_READER_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/data_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recent_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/field_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_scan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input_load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader_hooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stat_file_reader.cpp)
# The writer needs no windows either; the benchmark times it alone.
target_sources(torvik_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/data_writer.cpp ${CMAKE_CURRENT_LIST_DIR}/plain_csv.cpp)
target_sources(torvik_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/stat_file_writer.cpp)
# The recovery copy's file and folder need no windows; the editor writes them.
target_sources(torvik_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/recovery_file.cpp)
target_sources(torvik_core PRIVATE ${TORVIK_READER_SOURCES})
target_sources(torvik_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/data_print.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_structure_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_data_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recent_menu.cpp)
