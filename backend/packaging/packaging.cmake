# Where an install puts the program, its launcher entry, its icons and its
# AppStream description, and the Debian package made of that install.
include(GNUInstallDirs)

set(TARVANE_SUMMARY "Administer Seafile file-sync servers")
set(TARVANE_MAKER "Tarvane Hub")
set(TARVANE_MAINTAINER "${TARVANE_MAKER} <packages@tarvane-hub.invalid>")
# The build's date, or SOURCE_DATE_EPOCH's where a reproducible build sets it.
string(TIMESTAMP TARVANE_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP TARVANE_RELEASE_DATE_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)

set(packaging_out ${CMAKE_CURRENT_BINARY_DIR}/packaging)
configure_file(${CMAKE_CURRENT_LIST_DIR}/app.desktop.in ${packaging_out}/${TARVANE_IDENTIFIER}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/app.metainfo.xml.in ${packaging_out}/${TARVANE_IDENTIFIER}.metainfo.xml @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${packaging_out}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${packaging_out}/changelog @ONLY)
# Debian keeps a package's changelog compressed, without a name or time in the
# gzip header so the same changelog makes the same bytes.
add_custom_command(OUTPUT ${packaging_out}/changelog.gz
  COMMAND gzip -9nkf ${packaging_out}/changelog
  DEPENDS ${packaging_out}/changelog)
add_custom_target(changelog ALL DEPENDS ${packaging_out}/changelog.gz)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS tarvane-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packaging_out}/${TARVANE_IDENTIFIER}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging_out}/${TARVANE_IDENTIFIER}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TARVANE_ICON_SOURCE} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TARVANE_IDENTIFIER}.svg)
foreach(size IN LISTS TARVANE_ICON_SIZES)
  install(FILES ${TARVANE_ICON_DIR}/${size}x${size}/${TARVANE_IDENTIFIER}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${TARVANE_PACKAGE_NAME})

# `make package`: tarvane-admin_<version>_amd64.deb, its Depends read by
# dpkg-shlibdeps from the libraries the program links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TARVANE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${TARVANE_MAKER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TARVANE_SUMMARY}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The summary above is the synopsis line; this is the text below it.
set(CPACK_PACKAGE_DESCRIPTION "A desktop administration client for Seafile servers: users, groups,
libraries, shares and links, a sharing map with its permission report,
reviewed onboarding and offboarding runs, a dashboard, and a NAS folder.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beside the libraries: the certificates every HTTPS server is checked
# against, and a Secret Service on the session bus for the sign-in tokens.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | org.freedesktop.secrets")
include(CPack)
