target_sources(torvik_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/editor_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_select.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_undo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_find.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/editor_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/journal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recovery.cpp)
