target_sources(torvik_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/column_letters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dataset_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_replace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf8_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/value_text.cpp)
