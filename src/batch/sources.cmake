# The commands of torvik-batch; main.cpp (the dispatcher) is the program itself.
target_sources(torvik_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/inspect.cpp ${CMAKE_CURRENT_LIST_DIR}/batch_start.cpp)
target_sources(torvik_lib PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/analyze.cpp
  ${CMAKE_CURRENT_LIST_DIR}/batch_script.cpp
  ${CMAKE_CURRENT_LIST_DIR}/batch_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/compare_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analyze_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/analyze_output.cpp)
target_sources(torvik_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/convert.cpp)
target_sources(torvik_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/screen.cpp ${CMAKE_CURRENT_LIST_DIR}/screen_output.cpp)
target_sources(torvik_lib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/scratch_folder.cpp)
