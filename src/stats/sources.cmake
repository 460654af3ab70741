target_sources(torvik_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/distribution.cpp
  ${CMAKE_CURRENT_LIST_DIR}/confidence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/nonparametric_area.cpp
  ${CMAKE_CURRENT_LIST_DIR}/partial_area.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bootstrap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/roc_comparison.cpp
  ${CMAKE_CURRENT_LIST_DIR}/marker_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/binormal_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cutoff_accuracy.cpp)
