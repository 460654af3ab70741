target_sources(torvik_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/categorize.cpp)
target_sources(torvik_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/settings.cpp)
target_sources(torvik_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/case_order.cpp
  ${CMAKE_CURRENT_LIST_DIR}/case_selection.cpp)
target_sources(torvik_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/initvars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/option_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gold_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compare_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compare_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analysis_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/select_cases.cpp)
