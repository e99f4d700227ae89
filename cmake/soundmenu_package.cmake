# `make deb`: a Debian binary package of what `make install` installs, its
# Depends worked out from the binary by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME soundmenu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "full-screen menu for choosing and playing the sound files of a directory")
# The summary is the synopsis; this, the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "soundmenu shows the sound files of the directory it is started in as an
80x25 text menu. Files chosen go onto a play list that the player of
one's choice (sox's play, for one) plays one after the other. The menu
is made to be used with a screen reader: the current entry always stands
on the same row, where the cursor is, and is announced when it changes;
with speech-dispatcher it can also speak through the speech service.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SOUNDMENU_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS sox)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS speech-dispatcher)
include(CPack)
