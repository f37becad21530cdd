# `cpack` in a build folder makes the Debian package kalvento_<version>_<arch>.deb of what `cmake --install`
# installs under /usr. Library dependencies come from dpkg-shlibdeps; the programs the running program calls
# are listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvento)
set(CPACK_PACKAGE_VERSION "${KALVENTO_VERSION_TEXT}")
set(CPACK_PACKAGE_VENDOR "The Kalvento team")
set(CPACK_PACKAGE_CONTACT "The Kalvento team <${KALVENTO_MAKER_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "warns you in time of dated events")
set(CPACK_PACKAGE_DESCRIPTION "Kalvento warns you in time of anniversaries, payments, appointments and days off.
It starts at login, shows each event that falls due as one coloured sentence, plays a fanfare for
today's events and closes itself after a delay unless paused. kalvento-cli prints the due alerts
in a terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-utils: opening web and mail addresses and asking for the mail program; iputils-ping: the update check.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, iputils-ping")
# Qt's own Dutch texts and the desktop's sans-serif font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
include(CPack)
