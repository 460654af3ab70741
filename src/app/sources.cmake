target_sources(torvik_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/global_state.cpp)
# Start-up and exit pieces that need no windows.
target_sources(torvik_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/column_letters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recent_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/temp_bitmaps.cpp)
