# Installing: the program and its tools in one folder, because the program
# looks for the shop's settings file (tolvane.INI) and its default database
# beside itself; links in bin/ start them, and a menu entry with an icon.
include(GNUInstallDirs)

set(QUENDAL_APP_DIR ${CMAKE_INSTALL_LIBDIR}/quendal-scheduler CACHE STRING
    "Folder, under the prefix, of the program, its tools and the shop's settings file")

install(TARGETS QuendalScheduler quendal-mkdb RUNTIME DESTINATION ${QUENDAL_APP_DIR})

# A link on the PATH to a program in that folder; relative, so that it holds
# wherever the tree is unpacked.
function(quendal_path_link name program)
  file(RELATIVE_PATH target /${CMAKE_INSTALL_BINDIR} /${QUENDAL_APP_DIR}/${program})
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/path-links)
  file(CREATE_LINK ${target} ${CMAKE_CURRENT_BINARY_DIR}/path-links/${name} SYMBOLIC)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/path-links/${name} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
quendal_path_link(quendal-scheduler QuendalScheduler)
quendal_path_link(quendal-mkdb quendal-mkdb)

# The shop's settings file is the administrator's, kept under etc/: the
# program's folder holds only a link to it, so that removing the package
# leaves that folder empty and the settings in place. Made at install time,
# when the prefix (and so /etc for /usr) is known.
string(CONFIGURE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(_etc /etc)
  else()
    set(_etc ${CMAKE_INSTALL_PREFIX}/etc)
  endif()
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@QUENDAL_APP_DIR@")
  file(CREATE_LINK ${_etc}/quendal-scheduler/tolvane.INI
       "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@QUENDAL_APP_DIR@/tolvane.INI" SYMBOLIC)
]] _quendal_settings_link @ONLY)
install(CODE "${_quendal_settings_link}")
# An example of it, to copy there.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tolvane.INI DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quendal-scheduler/examples)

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
