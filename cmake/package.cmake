# The Debian package: the window, its demo and ferrolink-cli in /usr/bin (each installed where
# its target is made), the baseline images in /usr/share/ferrolink (where the installed programs
# look for them, as ../share/ferrolink beside themselves), the window's desktop entry and icon,
# the manual page of ferrolink-cli, and the udev rule for the adapters of programming cables (the
# modem manager leaves them alone; the logged-in user may open them), reloaded by the maintainer
# scripts on installation and removal. Built by scripts/package with `cpack -G DEB`; the
# dependencies come from the distribution's packages through dpkg-shlibdeps.

install(FILES ${CMAKE_SOURCE_DIR}/packaging/ferrolink.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/ferrolink.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/70-ferrolink-cables.rules DESTINATION lib/udev/rules.d)

# Manual pages are installed compressed, without a time stamp in the gzip header. The page's
# heading takes the version from project().
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(${CMAKE_SOURCE_DIR}/cli/ferrolink-cli.1 ${CMAKE_BINARY_DIR}/man/ferrolink-cli.1
               @ONLY)
set(ferrolink_man_page ${CMAKE_BINARY_DIR}/man/ferrolink-cli.1.gz)
add_custom_command(OUTPUT ${ferrolink_man_page}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_BINARY_DIR}/man/ferrolink-cli.1 > ${ferrolink_man_page}
    DEPENDS ${CMAKE_BINARY_DIR}/man/ferrolink-cli.1
    COMMENT "Compressing the manual page of ferrolink-cli")
add_custom_target(ferrolink_man_page ALL DEPENDS ${ferrolink_man_page})
install(FILES ${ferrolink_man_page} DESTINATION share/man/man1)

# Everything the package holds, for scripts/package to build without the tests.
add_custom_target(ferrolink_package_contents)
foreach(target ferrolink ferrolink-cli ferrolink-demo ferrolink_resources ferrolink_man_page)
    if(TARGET ${target})
        add_dependencies(ferrolink_package_contents ${target})
    endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ferrolink)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reads, programs and verifies ZP5K and ZP5Ki handheld radios")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Ferrolink reads a radio over its USB serial programming cable and keeps its memory as a "
    "read-only, hashed backup, writes the company configuration built from a verified master "
    "image, verifies it after a power cycle and saves a report. It also checks, converts and "
    "standardises 32-channel plan files. The package holds the window (ferrolink), the window "
    "with simulated radios (ferrolink-demo) and the command-line front for fleets and scripts "
    "(ferrolink-cli).")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Ferrolink maintainers <ferrolink@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The radio sheet is drawn in DejaVu, which Qt embeds in the PDF.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/debian/postinst
                                       ${CMAKE_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
