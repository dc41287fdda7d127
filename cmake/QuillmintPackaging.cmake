# The Debian package, made by `cpack -G DEB` from the install rules of a build configured with
# CMAKE_INSTALL_PREFIX=/usr (scripts/package does both). Library dependencies come from the built
# binaries (dpkg-shlibdeps); only what the program loads without linking it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmint)
set(CPACK_PACKAGE_VENDOR Ferrowick)
set(CPACK_PACKAGE_CONTACT "Ferrowick <quillmint@ferrowick.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-step verification codes (TOTP) for the desktop")
# cpack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quillmint lives in the system tray and shows every account's code with the
time left. A code is copied (marked secret for clipboard managers and cleared
after a delay or the first paste) or typed into the front window; a search
panel opens from a global shortcut, from GNOME Shell's search and from
KRunner. Accounts come from QR codes on the screen or in images, typed keys,
otpauth:// links and other authenticators' exports. Keys are kept in the
keyring (Secret Service), never in files.")
# A native package: the project builds it from its own sources, so there is no Debian revision.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://ferrowick.com/quillmint")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The side modules and the application module live in a private folder; shlibdeps must read them too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_FULL_LIBDIR}/quillmint)
# Loaded by Qt as plug-ins, not linked (the X11 platform comes with Qt Gui itself): the native
# Wayland platform and the reader of the desktop theme's SVG icons. A Secret Service provider holds
# the keys; every desktop has one, and without one the program says the keyring cannot be reached.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libqt6svg6, gnome-keyring | keepassxc")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/conffiles.in ${PROJECT_BINARY_DIR}/debian/conffiles @ONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/conffiles)
include(CPack)
