target_sources(torvik_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/message_catalogue.cpp)
target_sources(torvik_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_contents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolbar_icons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_table.cpp)
