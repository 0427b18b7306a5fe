# Installing the desktop game where Debian puts games, and its .deb package.
include(GNUInstallDirs)
set(NV_INSTALL_BINDIR games)
set(NV_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/neon-volley)

install(TARGETS neon-volley RUNTIME DESTINATION ${NV_INSTALL_BINDIR})
install(DIRECTORY ${NV_ASSETS_DIR}/ DESTINATION ${NV_INSTALL_DATADIR}/assets
  PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/neon-volley.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/neon-volley.svg
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/icons/neon-volley-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
    RENAME neon-volley.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/fonts/Comfortaa-OFL.txt
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/neon-volley)

# The installed program finds its assets from where it lies, wherever the prefix is.
file(RELATIVE_PATH NV_ASSETS_FROM_PROGRAM
  ${CMAKE_INSTALL_PREFIX}/${NV_INSTALL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${NV_INSTALL_DATADIR}/assets)
target_compile_definitions(nv_engine PRIVATE NV_ASSETS_FROM_PROGRAM="${NV_ASSETS_FROM_PROGRAM}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME neon-volley)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Neon Volley developers <neon-volley@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait one-finger ball-launching brick game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Aim with one finger, release a volley of balls and clear the board of numbered\n blocks before the rows reach the bottom.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the SDL2 family, Box2D and pugixml, as linked
# SDL_mixer is loaded when the audio device opens, not linked: named here, as shlibdeps
# cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
