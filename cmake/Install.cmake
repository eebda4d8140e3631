# The installed game (cmake --install build --prefix P) and its Debian package (cpack -G DEB):
#   P/bin/wobble
#   P/share/wobble/            content/ and the generated clips, found relative to the executable
#   P/share/applications/      the desktop entry
#   P/share/metainfo/          the AppStream metainfo
#   P/share/icons/hicolor/     icons 16 to 512 pixels and scalable (tools/icon)
# Nothing installed names the prefix, so the tree can be moved.

set(WOBBLE_SCREENSHOT_URL "https://example.com/wobble/docs"
    CACHE STRING "Where docs/ is published (a stand-in until the game has a site): the metainfo's screenshots are docs/*.png there")

install(TARGETS wobble RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wobble
        PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${WOBBLE_GENERATED_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wobble)
install(FILES ${CMAKE_SOURCE_DIR}/dist/${WOBBLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/dist/${WOBBLE_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/dist/${WOBBLE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${WOBBLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The Debian package: dependencies from the libraries the binary links (dpkg-shlibdeps), and the
# fonts the game draws its texts with, which no library names.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wobble)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Wobble developers <wobble@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "jelly ball physics puzzle game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A soft ball falls through levels of rocks, grass, water and portals:\n"
    "drop tools from the bar, turn them, press Start and take the stars on the way to the finish.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
