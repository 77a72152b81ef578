# The Debian package of the program (cpack -G DEB, called by scripts/package-debian.sh):
# what cmake --install lays out, under /usr, with its documents and the dependencies
# that dpkg-shlibdeps finds from the program's libraries.

# Debian's documents, made from the one version: the changelog and the manual page,
# compressed as Debian keeps them.
set(debian_docs ${CMAKE_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/assets/debian/changelog.in ${debian_docs}/changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/assets/tarvos.1.in ${debian_docs}/tarvos.1 @ONLY)
foreach(document changelog tarvos.1)
    add_custom_command(OUTPUT ${debian_docs}/${document}.gz
        COMMAND gzip -9n -c ${debian_docs}/${document} > ${debian_docs}/${document}.gz
        DEPENDS ${debian_docs}/${document})
endforeach()
add_custom_target(tarvos_debian_docs ALL DEPENDS ${debian_docs}/changelog.gz ${debian_docs}/tarvos.1.gz)
install(FILES ${PROJECT_SOURCE_DIR}/assets/debian/copyright ${debian_docs}/changelog.gz DESTINATION share/doc/tarvos)
install(FILES ${debian_docs}/tarvos.1.gz DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvos)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Quenlar)
set(CPACK_PACKAGE_CONTACT "Quenlar <${TARVOS_SUPPORT_EMAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "give a batch of photos uniform new names")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarvos lists photos, puts them in order and writes a copy of each into a chosen\n\
folder under a typed prefix, a number and the photo's own extension. The photos\n\
themselves are never changed, and the last run can be taken back.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TARVOS_HOME_PAGE})
include(CPack)
