# Installing and packaging the game: `cmake --install build [--prefix P]` lays it out the way
# Debian's games policy and the FHS expect, and `cpack -G DEB` (in the build folder) makes a
# Debian package of the same layout. The game finds its content from its own executable's
# folder (../share/tollberry), so an installed prefix can be moved as a whole.
include(GNUInstallDirs)
set(TOLLBERRY_INSTALL_BINDIR "games" CACHE STRING
  "Folder under the prefix for the game's executable (games, as Debian installs games, or bin)")

install(TARGETS tollberry RUNTIME DESTINATION ${TOLLBERRY_INSTALL_BINDIR})
install(DIRECTORY content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tollberry
  PATTERN "*.md" EXCLUDE)
install(FILES packaging/linux/tollberry.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/linux/io.github.tollberry.Tollberry.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES packaging/linux/icons/tollberry-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tollberry.png)
endforeach()
install(FILES packaging/linux/icons/tollberry.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tollberry)

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tollberry")
set(CPACK_PACKAGE_VENDOR "The Tollberry developers")
set(CPACK_PACKAGE_CONTACT "The Tollberry developers <tollberry@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait 3D casual puzzle: tap the cars, fill the buses")
set(CPACK_PACKAGE_DESCRIPTION "A lot crowded with colored cars and buses, a queue of passengers\
 in ten colors and a row of boarding slots. Tap a vehicle to send it to a slot; passengers of\
 its color board, and a full vehicle pays coins and leaves. Boosters, a daily calendar, a lucky\
 wheel, a country ranking, three themes and five languages around the board.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/tollberry/tollberry")
# The libraries the executable links come from dpkg-shlibdeps (SDL2, SDL2_ttf, SDL2_mixer,
# SQLite, epoxy, Bullet, ...). What it opens or reads at run time is named here: the GL drivers
# epoxy loads, the Noto fonts, the icon font and the ranking's flags.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libgl1, libegl1, fonts-noto-core, fonts-material-design-icons-iconfont, iso-flags-png-320x240")
# libcurl is opened only when the services are pointed at an http(s) address; fc-match helps
# find the fonts outside Debian's usual folders; Mesa draws where no other driver does.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcurl4, fontconfig, libgl1-mesa-dri")
include(CPack)
