# `cpack` in a build folder makes the Debian packages of what `cmake --install` installs under /usr, one per
# install component: kalvento_<version>_<arch>.deb (component main) and kalvento-sound_<version>_<arch>.deb
# (component sound: the sound module, and through it Qt Multimedia). Library dependencies come from
# dpkg-shlibdeps (cmake/PackageDepends.cmake.in); the programs the running program calls are listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvento)
set(CPACK_PACKAGE_VERSION "${KALVENTO_VERSION_TEXT}")
set(CPACK_PACKAGE_VENDOR "The Kalvento team")
set(CPACK_PACKAGE_CONTACT "The Kalvento team <${KALVENTO_MAKER_MAIL}>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kalvento.example/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)

# The first line of each description is its summary; the others stay within 80 columns.
set(CPACK_DEBIAN_MAIN_PACKAGE_NAME kalvento)
set(CPACK_DEBIAN_MAIN_DESCRIPTION "warns you in time of dated events
Kalvento warns you in time of anniversaries, payments, appointments and
days off. It starts at login, shows each event that falls due as one
coloured sentence, plays a fanfare for today's events and closes itself
after a delay unless paused. kalvento-cli prints the due alerts in a
terminal.")
# Qt's own Dutch texts, the desktop's sans-serif font, and the fanfare's player.
set(CPACK_DEBIAN_MAIN_PACKAGE_RECOMMENDS "kalvento-sound, qt6-translations-l10n, fonts-dejavu-core")

set(CPACK_DEBIAN_SOUND_PACKAGE_NAME kalvento-sound)
set(CPACK_DEBIAN_SOUND_DESCRIPTION "fanfare player of the Kalvento reminder
The module with which Kalvento plays its fanfare when an event falls due
today, over Qt Multimedia. Without it Kalvento works the same, silently.")

# CPack's own search of library dependencies would also add ldconfig calls to the maintainer scripts, for the
# private modules in /usr/lib/kalvento/ that no one links against. dpkg-shlibdeps is run at cpack time instead,
# over the files of each package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/CPackPackageDepends.cmake"
    INPUT "${CMAKE_CURRENT_LIST_DIR}/PackageDepends.cmake.in")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/CPackPackageDepends.cmake")
# Handed to that file: the dependencies besides the libraries.
# xdg-utils: opening web and mail addresses and asking for the mail program; iputils-ping: the update check.
set(CPACK_KALVENTO_MAIN_DEPENDS "xdg-utils, iputils-ping")
set(CPACK_KALVENTO_SOUND_DEPENDS "kalvento (= ${KALVENTO_VERSION_TEXT})")
set(CPACK_KALVENTO_SHLIBDEPS_DIR "${CMAKE_BINARY_DIR}/_CPack_Packages/shlibdeps")
include(CPack)
