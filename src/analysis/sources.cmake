target_sources(torvik_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/categorize.cpp)
target_sources(torvik_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pending_commands.cpp)
