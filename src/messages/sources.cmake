target_sources(torvik_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/message_catalogue.cpp)
target_sources(torvik_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/messages.cpp)
