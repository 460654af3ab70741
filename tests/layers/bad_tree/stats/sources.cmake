target_sources(torvik_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/core.cpp)
