# Installing the game and its Debian package (scripts/package runs CPack on the release build).
# The layout is the one a Debian desktop expects under the prefix (/usr in the package): the game
# in games/, its content in share/games/bazaar-dash (the game finds it from its own place), the
# desktop entry, the icons, the AppStream entry, the manual page and the package's documents.

set(BD_APP_ID io.github.bazaardash.BazaarDash)
set(BD_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# A build runs from its own folder: its content is the source tree's, linked beside the game.
if(NOT EXISTS ${CMAKE_BINARY_DIR}/content)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/content ${CMAKE_BINARY_DIR}/content SYMBOLIC)
endif()

# Debian wants the manual page and the changelog compressed with gzip -9n (no name, no time
# stamp, the same bytes every build).
find_program(BD_GZIP gzip REQUIRED)
set(BD_PACKAGE_FILES "")
foreach(pair "bazaar-dash.6;bazaar-dash.6.gz" "changelog;changelog.gz")
  list(GET pair 0 from)
  list(GET pair 1 to)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${to}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${BD_GZIP} -9nc ${BD_PACKAGING}/${from} > ${CMAKE_BINARY_DIR}/packaging/${to}
    DEPENDS ${BD_PACKAGING}/${from} VERBATIM)
  list(APPEND BD_PACKAGE_FILES ${CMAKE_BINARY_DIR}/packaging/${to})
endforeach()
add_custom_target(bd_package_files ALL DEPENDS ${BD_PACKAGE_FILES})

install(TARGETS bazaar-dash RUNTIME DESTINATION games)
install(DIRECTORY content/ DESTINATION share/games/bazaar-dash)
install(FILES ${BD_PACKAGING}/${BD_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${BD_PACKAGING}/${BD_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${BD_PACKAGING}/icons/ DESTINATION share/icons)
install(FILES ${CMAKE_BINARY_DIR}/packaging/bazaar-dash.6.gz DESTINATION share/man/man6)
install(FILES ${BD_PACKAGING}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION share/doc/bazaar-dash)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bazaar-dash)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_CONTACT "The Bazaar Dash developers <bazaardash@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-lane endless runner through an old Arabian bazaar")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://bazaardash.github.io/)
# The long description under the summary line (CPack indents it).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A 3D endless runner: the hero dashes down the street of an old Arabian town
while the sultan's guard chases him. Swipe, drag with the mouse or use the
keys to change lane, jump and roll; pick up coins, treasures, lamps and
power-ups, and spend the purse on outfits in the wardrobe shop between runs.")
# The libraries as dpkg-shlibdeps finds them in the executable. The fonts the labels use come
# with the game (lang/fonts, with their licences), so no font package is needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Names the pictures folder the screenshots go to.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-user-dirs")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
