# Installing snugchat and building its Debian package (cpack -G DEB from the build folder).
include(GNUInstallDirs)

install(TARGETS snugchat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The bundled script: users name it on the command line, from a folder where the transcript can
# be written (the manual page says how).
install(FILES ${CMAKE_SOURCE_DIR}/snugchat.dat DESTINATION ${CMAKE_INSTALL_DATADIR}/snugchat)
install(FILES ${CMAKE_SOURCE_DIR}/docs/snugchat.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME snugchat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "snugchat maintainers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chat with Rufus the barman in a text-screen bar")
set(CPACK_PACKAGE_DESCRIPTION
    "snugchat draws a bar on an 80 by 25 text screen, where Rufus the barman answers what you \
type from a plain-text conversation script, typing his lines letter by letter.")
set(CPACK_PACKAGE_CONTACT "snugchat maintainers <maintainers@users.noreply.c-seed-44a20283.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The C and C++ runtime libraries, worked out from the binary itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A word list for `--check`, which finds triggers that fire inside other words with it; without
# one that check is skipped and says so.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wamerican | wbritish")
set(CPACK_STRIP_FILES ON)  # the build keeps its debug information; the package does not
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
