target_sources(torvik_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/message_catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/error_hook.cpp)
target_sources(torvik_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/messages.cpp)
