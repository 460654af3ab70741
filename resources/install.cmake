# Installing Torvik like other desktop software (GNUInstallDirs): the two
# programs in bin; the help file and the sample data in share/torvik, where
# an installed program finds them from its own place (app/program_files.h);
# the desktop entry, the icon in the hicolor theme (SVG and PNG 16 to 256),
# the AppStream metainfo and the manual pages in their freedesktop places.
# `cpack -G DEB` makes the Debian package of the same files.

include(GNUInstallDirs)

set(TORVIK_APP_ID example.ostrigal.torvik)
set(TORVIK_INSTALL_SOURCES ${CMAKE_SOURCE_DIR}/resources/install)
set(TORVIK_INSTALL_BUILD ${CMAKE_BINARY_DIR}/install-files)
file(MAKE_DIRECTORY ${TORVIK_INSTALL_BUILD})

file(RELATIVE_PATH TORVIK_SHARE_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/torvik)
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/app/program_files.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS TORVIK_SHARE_FROM_BIN="${TORVIK_SHARE_FROM_BIN}")

# The PNG icons, rendered from the SVG.
set(TORVIK_ICON_SIZES 16 22 24 32 48 64 128 256)
add_executable(torvik-render-icon ${TORVIK_INSTALL_SOURCES}/render_icon.cpp)
target_link_libraries(torvik-render-icon PRIVATE Qt6::Gui Qt6::Svg)
set(TORVIK_ICONS ${TORVIK_INSTALL_BUILD}/icons)
set(TORVIK_ICON_PNGS)
foreach(size ${TORVIK_ICON_SIZES})
  list(APPEND TORVIK_ICON_PNGS ${TORVIK_ICONS}/${size}x${size}/apps/torvik.png)
endforeach()
add_custom_command(
  OUTPUT ${TORVIK_ICON_PNGS}
  COMMAND torvik-render-icon ${TORVIK_INSTALL_SOURCES}/torvik.svg ${TORVIK_ICONS} ${TORVIK_ICON_SIZES}
  DEPENDS torvik-render-icon ${TORVIK_INSTALL_SOURCES}/torvik.svg
  COMMENT "Rendering the icon into PNG sizes"
  VERBATIM)

configure_file(${TORVIK_INSTALL_SOURCES}/${TORVIK_APP_ID}.metainfo.xml
  ${TORVIK_INSTALL_BUILD}/${TORVIK_APP_ID}.metainfo.xml @ONLY)
configure_file(${TORVIK_INSTALL_SOURCES}/torvik.1.in ${TORVIK_INSTALL_BUILD}/torvik.1 @ONLY)

# The manual page of torvik-batch from its own usage texts; Debian keeps
# manual pages compressed.
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${TORVIK_INSTALL_BUILD}/torvik-batch.1.gz ${TORVIK_INSTALL_BUILD}/torvik.1.gz
  COMMAND ${CMAKE_COMMAND} -DBATCH=$<TARGET_FILE:torvik-batch> -DOUT=${TORVIK_INSTALL_BUILD}/torvik-batch.1
          -DVERSION=${PROJECT_VERSION} -P ${TORVIK_INSTALL_SOURCES}/make_batch_man.cmake
  COMMAND ${GZIP} -9nf ${TORVIK_INSTALL_BUILD}/torvik-batch.1
  COMMAND ${GZIP} -9nkf ${TORVIK_INSTALL_BUILD}/torvik.1
  DEPENDS torvik-batch ${TORVIK_INSTALL_SOURCES}/make_batch_man.cmake ${TORVIK_INSTALL_BUILD}/torvik.1
  COMMENT "Writing the manual pages"
  VERBATIM)

add_custom_target(install_files ALL
  DEPENDS ${TORVIK_ICON_PNGS} ${TORVIK_INSTALL_BUILD}/torvik-batch.1.gz ${TORVIK_INSTALL_BUILD}/torvik.1.gz help_file)

install(TARGETS torvik torvik-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TORVIK_HELP_BUILD}/Torvik.chm DESTINATION ${CMAKE_INSTALL_DATADIR}/torvik)
install(FILES ${TORVIK_SAMPLE_DATA} DESTINATION ${CMAKE_INSTALL_DATADIR}/torvik/Torvik_Data)
# The desktop entry's MimeType line is the association with CSV and text
# files: their types are the shared MIME database's own.
install(FILES ${TORVIK_INSTALL_SOURCES}/${TORVIK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TORVIK_INSTALL_BUILD}/${TORVIK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TORVIK_INSTALL_SOURCES}/torvik.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${TORVIK_ICONS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${TORVIK_INSTALL_BUILD}/torvik.1.gz ${TORVIK_INSTALL_BUILD}/torvik-batch.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: torvik_<version>_<arch>.deb, its library dependencies
# found by dpkg-shlibdeps; the fonts the windows are laid out for are data.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Ostrigal")
set(CPACK_PACKAGE_CONTACT "Torvik maintainers <torvik@ostrigal.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ROC analysis of diagnostic test data")
set(CPACK_PACKAGE_DESCRIPTION "Torvik reports the area under the ROC curve of a diagnostic test, with its standard
error and confidence limits (nonparametric or binormal), decision-threshold tables, ROC graphs and
comparisons of areas, from delimited data files or its own spreadsheet editor. torvik-batch does the same
from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.ostrigal.example/torvik")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
