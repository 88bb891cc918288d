# Installing like desktop software: `cmake --install build [--prefix DIR]` puts the programs in
# <prefix>/bin, the built-in resources, the generated pictures and sounds and the built sample
# content in <prefix>/share/ombrelune, and a desktop entry, the icon in the hicolor theme and
# AppStream metadata where desktops look for them. The installed game finds its folders
# relative to its own executable, so it runs from any folder and from any prefix.
include(GNUInstallDirs)

set(OMBRELUNE_APP_ID org.ombrelune.Ombrelune)
set(OMBRELUNE_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/ombrelune)

# The executable's way to its shared folder ("../share/ombrelune"), the same for any prefix.
file(RELATIVE_PATH OMBRELUNE_BIN_TO_DATA /prefix/${CMAKE_INSTALL_BINDIR}
  /prefix/${OMBRELUNE_INSTALL_DATA})
target_compile_definitions(ombrelune_platform PRIVATE
  OMBRELUNE_INSTALLED_RESOURCE_DIRS="${OMBRELUNE_BIN_TO_DATA}/resources:${OMBRELUNE_BIN_TO_DATA}/generated"
  OMBRELUNE_INSTALLED_CONTENT_DIR="${OMBRELUNE_BIN_TO_DATA}/bundles")

install(TARGETS ombrelune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(tool ombrelune-content ombrelune-backend)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${OMBRELUNE_INSTALL_DATA}/resources)
install(DIRECTORY ${OMBRELUNE_GENERATED_DIR}/ DESTINATION ${OMBRELUNE_INSTALL_DATA}/generated
  PATTERN .stamp EXCLUDE)
install(DIRECTORY ${OMBRELUNE_BUILT_CONTENT_DIR}/ DESTINATION ${OMBRELUNE_INSTALL_DATA}/bundles)

# The icon is drawn at build time, at each size of the theme.
set(OMBRELUNE_ICON_DIR ${CMAKE_BINARY_DIR}/generated/icons)
add_custom_command(
  OUTPUT ${OMBRELUNE_ICON_DIR}/.stamp
  COMMAND ombrelune-gen --icons ${OMBRELUNE_ICON_DIR} ${OMBRELUNE_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${OMBRELUNE_ICON_DIR}/.stamp
  DEPENDS ombrelune-gen
  COMMENT "Drawing the application icon")
add_custom_target(ombrelune_icons ALL DEPENDS ${OMBRELUNE_ICON_DIR}/.stamp)
install(DIRECTORY ${OMBRELUNE_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The desktop entry names the installed executable by its full path, known only when
# installing (the prefix can be given then).
set(OMBRELUNE_DESKTOP_FILE ${CMAKE_BINARY_DIR}/generated/dist/${OMBRELUNE_APP_ID}.desktop)
install(CODE "
  set(OMBRELUNE_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ombrelune\")
  set(OMBRELUNE_APP_ID ${OMBRELUNE_APP_ID})
  configure_file(${CMAKE_SOURCE_DIR}/dist/ombrelune.desktop.in ${OMBRELUNE_DESKTOP_FILE} @ONLY)
")
install(FILES ${OMBRELUNE_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/dist/ombrelune.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/generated/dist/${OMBRELUNE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/dist/${OMBRELUNE_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

if(OMBRELUNE_TESTS)
  add_test(NAME Install.RunsFromATemporaryPrefix
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-install ${CMAKE_BINARY_DIR} ${OMBRELUNE_APP_ID})
endif()
