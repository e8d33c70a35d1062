# `cpack -G DEB` in the build folder: telvarion_<version>_<arch>.deb of what `cmake --install`
# lays out, under /usr. Its dependencies are the Debian packages of the libraries the
# binaries link (dpkg-shlibdeps), and those of what the program loads at run time, which no
# link shows: the QtQuick module of its scenes, the sound output and the style's font.
# The program reads the scene graph's render context, whose layout is fixed only within one
# Qt release: the private Qt Quick symbols it links make dpkg-shlibdeps name the Qt
# declarative ABI it was built against (qtdeclarative-abi-<version>), so it is not named
# here again; tst_installed_program checks that the package names it, once.
set(CPACK_PACKAGE_NAME telvarion)
set(CPACK_PACKAGE_VENDOR Marlowane)
set(CPACK_PACKAGE_CONTACT "Marlowane Telvarion team <telvarion@marlowane.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop client for a unified-communications service")
set(CPACK_PACKAGE_DESCRIPTION "Sign-in, contacts and presence, voice and video calls, one-to-one and group chat,
conferences in a personal My Room, call history and voice mail, with a companion
plug-in for a USB desk phone.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The program shows it after its version numbers (TelvarionRuntimeFiles.cmake).
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TELVARION_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qml-module-qtquick2, libqt5multimedia5-plugins, fonts-liberation2")
# The maintainer scripts enable the desk phone's user service for every user (debian/postinst)
# and take it back on removal, ending the hosts that run (debian/prerm, which names the host
# where the package puts it). They stand in for CPack's own, whose only work was ldconfig,
# which the program's private folder does not need.
if(IS_ABSOLUTE "${TELVARION_INSTALL_DIR}")
  set(TELVARION_PACKAGED_HOST "${TELVARION_INSTALL_DIR}/TelvarionConnectorHost")
else()
  set(TELVARION_PACKAGED_HOST "${CPACK_PACKAGING_INSTALL_PREFIX}/${TELVARION_INSTALL_DIR}/TelvarionConnectorHost")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/prerm.in ${CMAKE_BINARY_DIR}/debian/prerm @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  "${CMAKE_CURRENT_LIST_DIR}/debian/postinst;${CMAKE_BINARY_DIR}/debian/prerm;${CMAKE_CURRENT_LIST_DIR}/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
