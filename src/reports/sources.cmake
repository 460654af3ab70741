target_sources(torvik_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/roc_graph.cpp ${CMAKE_CURRENT_LIST_DIR}/ci_plot.cpp)
target_sources(torvik_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/save_output.cpp ${CMAKE_CURRENT_LIST_DIR}/output_viewer.cpp ${CMAKE_CURRENT_LIST_DIR}/print_output.cpp)
target_sources(torvik_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/report_text.cpp ${CMAKE_CURRENT_LIST_DIR}/report_window.cpp ${CMAKE_CURRENT_LIST_DIR}/frequency_report.cpp ${CMAKE_CURRENT_LIST_DIR}/probability_report.cpp ${CMAKE_CURRENT_LIST_DIR}/statistics_report.cpp ${CMAKE_CURRENT_LIST_DIR}/threshold_report.cpp ${CMAKE_CURRENT_LIST_DIR}/comparison_report.cpp)
target_sources(torvik_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/partial_area_report.cpp ${CMAKE_CURRENT_LIST_DIR}/partial_area_json.cpp)
