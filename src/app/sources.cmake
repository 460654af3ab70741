# Start-up and exit pieces that need no windows.
target_sources(torvik_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/history_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/temp_bitmaps.cpp)
target_sources(torvik_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/startup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/program_exit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/global_options.cpp)
