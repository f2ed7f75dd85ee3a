# Install rules and the .deb: `cmake --install` lays the game out as <prefix>/bin/horn-rush with its
# resources in <prefix>/share/horn-rush (where the program looks after the folder beside itself),
# a desktop entry, icons and AppStream metainfo. `make package` builds the .deb with CPack.
include(GNUInstallDirs)

set(HR_APP_ID "com.example.HornRush")
set(HR_DIST "${CMAKE_SOURCE_DIR}/dist")

install(TARGETS horn-rush RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/resources/" DESTINATION "${CMAKE_INSTALL_DATADIR}/horn-rush")
install(FILES "${HR_DIST}/${HR_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")

# The release date is the day the tree was configured; the version is the project's.
string(TIMESTAMP HR_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file("${HR_DIST}/${HR_APP_ID}.metainfo.xml.in" "${CMAKE_BINARY_DIR}/dist/${HR_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/dist/${HR_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# Icons: the committed SVG (tools/icons/make_icon.py) and PNG sizes rasterised from it here, by the
# same SVG reader the game draws with.
install(FILES "${HR_DIST}/icons/horn-rush.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
  RENAME "${HR_APP_ID}.svg")
add_executable(hr_svg_to_png "${CMAKE_SOURCE_DIR}/tools/icons/svg_to_png.cpp")
target_link_libraries(hr_svg_to_png PRIVATE PkgConfig::SDL2 PkgConfig::SDL2_IMAGE)
set(HR_ICON_SIZES 16 24 32 48 64 128 256 512)
set(HR_ICON_PNGS "")
foreach(size IN LISTS HR_ICON_SIZES)
  list(APPEND HR_ICON_PNGS "${CMAKE_BINARY_DIR}/dist/icons/horn-rush-${size}.png")
  install(FILES "${CMAKE_BINARY_DIR}/dist/icons/horn-rush-${size}.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME "${HR_APP_ID}.png")
endforeach()
add_custom_command(OUTPUT ${HR_ICON_PNGS}
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/dist/icons"
  COMMAND hr_svg_to_png "${HR_DIST}/icons/horn-rush.svg" "${CMAKE_BINARY_DIR}/dist/icons/horn-rush-{}.png"
    ${HR_ICON_SIZES}
  DEPENDS hr_svg_to_png "${HR_DIST}/icons/horn-rush.svg"
  COMMENT "Rasterising the application icon")
add_custom_target(hr_icons ALL DEPENDS ${HR_ICON_PNGS})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME horn-rush)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lane-battle game of bulls, cards and crowns")
set(CPACK_PACKAGE_DESCRIPTION "Send bulls down five lanes and push your rival off the field, against the computer or a second player on the same device.")
set(CPACK_PACKAGE_CONTACT "The Horn Rush team <horn-rush@example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The linked libraries' packages come from dpkg-shlibdeps; the font is read at run time, and curl
# and SDL_mixer are opened at run time (by soname, so dpkg-shlibdeps cannot see them).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fontconfig, libcurl4, libsdl2-mixer-2.0-0")
include(CPack)
