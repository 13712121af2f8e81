# The Debian package (scripts/package.sh): CPack's DEB generator over what
# `cmake --install` installs, under /usr. With TARVIK_DEB_PACKAGE on, the
# install also holds what Debian asks of a package: the copyright file in
# its machine-readable form, a compressed changelog (the package is native: its version is the
# program's) and compressed manual
# pages (the plain ones are installed otherwise), and the reasons for the
# lintian tags that stay.
option(TARVIK_DEB_PACKAGE "Install as for the Debian package (see scripts/package.sh)" OFF)

set(TARVIK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tarvik95)

if(TARVIK_DEB_PACKAGE)
  find_program(GZIP_EXECUTABLE gzip REQUIRED)
  set(packed ${PROJECT_BINARY_DIR}/deb)
  set(packed_files)
  foreach(source docs/man/tarvik95.1 docs/man/tarvik95-cli.1 data/debian/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${packed}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${packed}
      COMMAND ${GZIP_EXECUTABLE} -9nc ${PROJECT_SOURCE_DIR}/${source} > ${packed}/${name}.gz
      DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
    list(APPEND packed_files ${packed}/${name}.gz)
  endforeach()
  add_custom_target(tarvik_deb_files ALL DEPENDS ${packed_files})
  install(FILES ${packed}/tarvik95.1.gz ${packed}/tarvik95-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${packed}/changelog.gz ${PROJECT_SOURCE_DIR}/data/debian/copyright DESTINATION ${TARVIK_DOC_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME tarvik95)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvik95)
set(CPACK_PACKAGE_VENDOR "The Tarvik 95 developers")
set(CPACK_PACKAGE_CONTACT "The Tarvik 95 developers <tarvik95@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor of the start-up options of a Windows 95 boot drive")
# The synopsis above comes first; this is the long text under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tarvik 95 edits the [Options] switches of the MSDOS.SYS of a Windows 95
boot drive (BootMenu, BootGUI, BootDelay, Logo and the rest) on a tabbed
Windows 95 style dialog, with named profiles of options. The drive is a
mounted folder or the disk image of an emulator or virtual machine, edited
in place without mounting. Every write keeps the previous file as
MSDOS.OLD. tarvik95-cli does the same from shell scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries' packages, found by dpkg-shlibdeps, follow mtools.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS mtools)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qemu-utils, qemu-system-common, fuse3")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
