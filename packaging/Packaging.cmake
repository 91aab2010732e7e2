# Installing: the program and its tools in one folder, because the program
# looks for the shop's settings file (tolvane.INI) and its default database
# beside itself; a link in bin/ starts it, and a menu entry with an icon.
include(GNUInstallDirs)

set(QUENDAL_APP_DIR ${CMAKE_INSTALL_LIBDIR}/quendal-scheduler CACHE STRING
    "Folder, under the prefix, of the program, its tools and the shop's settings file")

install(TARGETS QuendalScheduler quendal-mkdb RUNTIME DESTINATION ${QUENDAL_APP_DIR})

# A relative link, so that it holds wherever the tree is unpacked.
file(RELATIVE_PATH _quendal_link_target /${CMAKE_INSTALL_BINDIR} /${QUENDAL_APP_DIR}/QuendalScheduler)
file(CREATE_LINK ${_quendal_link_target} ${CMAKE_CURRENT_BINARY_DIR}/quendal-scheduler SYMBOLIC)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quendal-scheduler DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_CURRENT_LIST_DIR}/quendal-scheduler.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quendal-scheduler.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME quendal-scheduler)
set(CPACK_PACKAGE_VENDOR "Quendal")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Staff shift scheduler for the shop's Firebird database")
set(CPACK_PACKAGE_DESCRIPTION "Plans the staff's work shifts on a timeline, directly in the Firebird database of the shop's point-of-sale product, and prints the schedule.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quendal Scheduler developers <scheduler@quendal.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries from the binaries themselves; the embedded engine and Qt's
# platform plugins are loaded at run time, so they are named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, qt6-qpa-plugins, fonts-liberation2")
include(CPack)
