# The Debian package: `cpack -G DEB` in a configured build folder makes
# portalyx_<version>_<arch>.deb (scripts/package.sh does it in one command).
#
# Only the component "programa" is packaged: the program folder /opt/portalyx
# with the executables (portalyx and portalyx-<TIPO> for every program type)
# and the help pages, the command /usr/bin/portalyx, the installation settings
# /etc/portalyx/quorvex.ini (a conffile), the menu entry, the icon, the manual
# page and the Debian documents. The data folder /var/lib/portalyx and the
# group portalyx are made by the maintainer scripts (packaging/debian). Tests,
# the demo shop maker and the stand-in module install nothing into it.

set(PORTALYX_PACKAGE_COMPONENT programa)
set(PORTALYX_PROGRAM_FOLDER opt/portalyx)

# Install destinations are relative to the package root ("/"), so that
# `cmake --install <build> --component programa --prefix <folder>` lays out the
# same tree in any folder.
install(TARGETS portalyx
        RUNTIME DESTINATION ${PORTALYX_PROGRAM_FOLDER}
        COMPONENT ${PORTALYX_PACKAGE_COMPONENT})
# The Access import's helper, beside the programs that hand the import to it.
install(TARGETS portalyx-importar-access
        RUNTIME DESTINATION ${PORTALYX_PROGRAM_FOLDER}
        COMPONENT ${PORTALYX_PACKAGE_COMPONENT})
# A shop of any type runs its own executable: [Programa] Tipo chooses it.
foreach(type IN LISTS PORTALYX_EXTRA_PROGRAM_TYPES)
    install(TARGETS portalyx-${type}
            RUNTIME DESTINATION ${PORTALYX_PROGRAM_FOLDER}
            COMPONENT ${PORTALYX_PACKAGE_COMPONENT})
endforeach()

set(_portalyx_debian ${CMAKE_SOURCE_DIR}/packaging/debian)
install(FILES ${_portalyx_debian}/quorvex.ini
        DESTINATION etc/portalyx
        COMPONENT ${PORTALYX_PACKAGE_COMPONENT})

# The manual page and the changelog, compressed as Debian keeps them (no
# timestamp in the gzip header, so the package is reproducible).
set(_portalyx_docs ${CMAKE_CURRENT_BINARY_DIR}/packaging/docs)
file(MAKE_DIRECTORY ${_portalyx_docs})
foreach(_pair "portalyx.1;portalyx.1.gz" "changelog;changelog.gz")
    list(GET _pair 0 _from)
    list(GET _pair 1 _to)
    execute_process(COMMAND gzip -9nc ${_portalyx_debian}/${_from}
                    OUTPUT_FILE ${_portalyx_docs}/${_to} COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_portalyx_debian}/${_from})
endforeach()
install(FILES ${_portalyx_docs}/portalyx.1.gz
        DESTINATION usr/share/man/man1
        COMPONENT ${PORTALYX_PACKAGE_COMPONENT})
install(FILES ${_portalyx_docs}/changelog.gz ${_portalyx_debian}/copyright
        DESTINATION usr/share/doc/portalyx
        COMPONENT ${PORTALYX_PACKAGE_COMPONENT})
install(FILES ${_portalyx_debian}/lintian-overrides
        DESTINATION usr/share/lintian/overrides
        RENAME portalyx
        COMPONENT ${PORTALYX_PACKAGE_COMPONENT})

# The help pages are looked up under the program folder ("ayudas").
# OPTIONAL: a tree without them still packages.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/ayudas
        DESTINATION ${PORTALYX_PROGRAM_FOLDER}
        COMPONENT ${PORTALYX_PACKAGE_COMPONENT}
        OPTIONAL)

# The command on the PATH is a link to the program (absolute, as Debian wants
# links between top-level folders): the program finds its program folder from
# the resolved executable.
set(_portalyx_link ${CMAKE_CURRENT_BINARY_DIR}/packaging/portalyx)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/packaging)
file(CREATE_LINK /${PORTALYX_PROGRAM_FOLDER}/portalyx ${_portalyx_link} SYMBOLIC)
install(FILES ${_portalyx_link}
        DESTINATION usr/bin
        COMPONENT ${PORTALYX_PACKAGE_COMPONENT})

install(FILES ${CMAKE_SOURCE_DIR}/packaging/portalyx.desktop
        DESTINATION usr/share/applications
        COMPONENT ${PORTALYX_PACKAGE_COMPONENT})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/portalyx.svg
        DESTINATION usr/share/icons/hicolor/scalable/apps
        COMPONENT ${PORTALYX_PACKAGE_COMPONENT})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME portalyx)
set(CPACK_PACKAGE_VENDOR Quorvex)
set(CPACK_PACKAGE_CONTACT "Quorvex <soporte@quorvex.es>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The extended description (the synopsis is the summary above).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Portalyx es la entrada común de la suite de gestión para peluquerías, centros
de estética, clínicas, perfumerías, tiendas de moda y calzado, supermercados,
panaderías y puntos de venta. Actualiza la base de datos de la tienda en cada
arranque, identifica al empleado y abre los demás programas de la suite según
sus permisos.")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/paquete)
# The build carries debug information; the packaged program does not.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${PORTALYX_PACKAGE_COMPONENT})
set(CPACK_DEBIAN_PROGRAMA_PACKAGE_NAME portalyx)
set(CPACK_DEBIAN_PROGRAMA_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.quorvex.es)
# dpkg-shlibdeps finds the libraries the executable links; the rest is what
# the program loads or starts at run time: Qt's database drivers, the ODBC
# data-source registry and its drivers, the theme icons and a font; libmdb3
# reads a shop's Access file for the import.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${_portalyx_debian}/conffiles ${_portalyx_debian}/postinst ${_portalyx_debian}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, libqt6sql6-odbc, unixodbc, odbcinst, libsqliteodbc, \
odbc-postgresql, adduser, adwaita-icon-theme, tango-icon-theme, libqt6svg6, fonts-dejavu-core, libmdb3")
# pg_dump makes the daily copy of a PostgreSQL shop, pg_restore and psql put
# it back (--restaurar-copia); xdg-open opens web pages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "postgresql-client, xdg-utils")

include(CPack)
