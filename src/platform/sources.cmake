target_sources(torvik_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/window_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/graphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grid_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_drop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_hook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer.cpp)
target_sources(torvik_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/help_window.cpp)
