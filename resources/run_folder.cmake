# The run folder build/run: the program, its history file, the compiled help
# file and the sample data, laid out as the program expects to find them in
# its current folder. Part of the default build, so that ./run.sh and the
# tests always have it.

set(TORVIK_RUN_DIR ${CMAKE_BINARY_DIR}/run)
set(TORVIK_SAMPLE_DATA
  ${CMAKE_SOURCE_DIR}/resources/Torvik_Data/troponin_example.csv
  ${CMAKE_SOURCE_DIR}/resources/Torvik_Data/rating_example.txt)

# The help file, compiled from the HTML sources in docs/help. chmcmd writes
# next to its project, so the sources are copied into the build tree first.
file(GLOB TORVIK_HELP_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/docs/help/*.htm ${CMAKE_SOURCE_DIR}/docs/help/*.css
  ${CMAKE_SOURCE_DIR}/docs/help/*.hhp ${CMAKE_SOURCE_DIR}/docs/help/*.hhc)
find_program(CHMCMD chmcmd REQUIRED)
set(TORVIK_HELP_BUILD ${CMAKE_BINARY_DIR}/help)
file(MAKE_DIRECTORY ${TORVIK_HELP_BUILD})
add_custom_command(
  OUTPUT ${TORVIK_HELP_BUILD}/Torvik.chm
  COMMAND ${CMAKE_COMMAND} -E copy ${TORVIK_HELP_SOURCES} ${TORVIK_HELP_BUILD}
  COMMAND ${CHMCMD} Torvik.hhp
  WORKING_DIRECTORY ${TORVIK_HELP_BUILD}
  DEPENDS ${TORVIK_HELP_SOURCES}
  COMMENT "Compiling the help file Torvik.chm"
  VERBATIM)
add_custom_target(help_file DEPENDS ${TORVIK_HELP_BUILD}/Torvik.chm)

add_executable(torvik-make-history ${CMAKE_SOURCE_DIR}/resources/make_history.cpp)
target_link_libraries(torvik-make-history PRIVATE torvik_core)

set(TORVIK_SAMPLE_NAMES)
foreach(f ${TORVIK_SAMPLE_DATA})
  get_filename_component(name ${f} NAME)
  list(APPEND TORVIK_SAMPLE_NAMES ${name})
endforeach()

add_custom_target(run_folder ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TORVIK_RUN_DIR}/Torvik_Data ${TORVIK_RUN_DIR}/Torvik_Output
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:torvik> ${TORVIK_RUN_DIR}/torvik
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TORVIK_HELP_BUILD}/Torvik.chm ${TORVIK_RUN_DIR}/Torvik.chm
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TORVIK_SAMPLE_DATA} ${TORVIK_RUN_DIR}/Torvik_Data
  COMMAND $<TARGET_FILE:torvik-make-history> ${TORVIK_RUN_DIR} ${TORVIK_SAMPLE_NAMES}
  DEPENDS torvik torvik-make-history help_file ${TORVIK_SAMPLE_DATA}
  COMMENT "Laying out the run folder ${TORVIK_RUN_DIR}"
  VERBATIM)
