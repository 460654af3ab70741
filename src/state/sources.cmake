target_sources(torvik_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/global_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/error_hook.cpp)
