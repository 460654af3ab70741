target_sources(torvik_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/pending_reports.cpp)
