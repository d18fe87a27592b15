# What an installed Pelmor brings besides the program (its AppStream
# metainfo, manual page, licence and changelog), and the packages CPack makes
# of it: a Debian package on Linux, an NSIS setup program for Windows.
# scripts/package.sh builds both into dist/.

include(GNUInstallDirs)

set(PELMOR_HOMEPAGE "https://pelmor.example.org/" CACHE STRING
    "Where Pelmor is published: the packages' homepage, and the base of the metainfo's screenshot")
set(PELMOR_CONTACT "maintainers@users.noreply.c-seed-b54450e5.example" CACHE STRING
    "The maintainers' mail address in the packages")
set(PELMOR_SCREENSHOT_URL "${PELMOR_HOMEPAGE}docs/screenshot.png")
set(PELMOR_MAINTAINER "the Pelmor authors <${PELMOR_CONTACT}>")

set(CPACK_PACKAGE_NAME pelmor)
set(CPACK_PACKAGE_VENDOR "the Pelmor authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lattice of 16-colour cells animated one random site at a time")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PELMOR_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/dist)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # A 64-bit setup program with the licence page, a Start-menu entry and an
  # uninstaller (which CPack's NSIS template always writes and registers).
  set(CPACK_GENERATOR NSIS)
  # The NSIS lines below hold quotes and dollars that must reach the script
  # as written.
  set(CPACK_VERBATIM_VARIABLES TRUE)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY Pelmor)
  set(CPACK_PACKAGE_FILE_NAME pelmor-${PROJECT_VERSION}-win64-setup)
  # The setup keeps no file's time (it would be the build's): a rebuild
  # gives the same bytes.
  set(CPACK_NSIS_DEFINES "  Target amd64-unicode
  SetDateSave off")
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_NSIS_DISPLAY_NAME Pelmor)
  set(CPACK_NSIS_PACKAGE_NAME Pelmor)
  set(CPACK_NSIS_URL_INFO_ABOUT ${PELMOR_HOMEPAGE})
  set(CPACK_NSIS_INSTALLED_ICON_NAME pelmor.exe)
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  # The Start-menu entry: Pelmor, for pelmor.exe at the top of the folder.
  set(CPACK_PACKAGE_EXECUTABLES pelmor Pelmor)
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Pelmor)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

  # Pelmor's own look: its icon on the setup program and the uninstaller,
  # its drawing on the welcome and finish pages and in the pages' header, its
  # name in their titles, and no line naming the tool that made the setup.
  set(artwork ${PROJECT_BINARY_DIR}/packaging)
  set(welcome ${artwork}/setup-welcome.bmp)
  set(header ${artwork}/setup-header.bmp)
  add_custom_command(OUTPUT ${welcome} ${header}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/setup_bitmap.sh ${PELMOR_ICON_SVG} 164 314 128 18 60 ${welcome}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/setup_bitmap.sh ${PELMOR_ICON_SVG} 150 57 48 98 4 ${header}
    DEPENDS ${PELMOR_ICON_SVG} ${CMAKE_CURRENT_LIST_DIR}/setup_bitmap.sh
    COMMENT "Drawing the setup program's pictures" VERBATIM)
  add_custom_target(pelmor_setup_artwork ALL DEPENDS ${welcome} ${header})
  set(CPACK_NSIS_MUI_ICON ${PELMOR_WINDOWS_ICON})
  set(CPACK_NSIS_MUI_UNIICON ${PELMOR_WINDOWS_ICON})
  set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${welcome})
  set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP ${welcome})
  set(CPACK_NSIS_MUI_HEADERIMAGE ${header})
  set(CPACK_NSIS_WELCOME_TITLE "Welcome to the setup of Pelmor ${PROJECT_VERSION}")
  set(CPACK_NSIS_FINISH_TITLE "Pelmor ${PROJECT_VERSION} is installed")
  # The setup program's own version information, as the program's.
  # (A branding line of one blank shows none; an empty one, NSIS's own.)
  string(APPEND CPACK_NSIS_DEFINES "
  BrandingText \" \"
  !include \"FileFunc.nsh\"
  VIProductVersion ${PELMOR_WINDOWS_VERSION}
  VIAddVersionKey /LANG=0 \"ProductName\" \"Pelmor\"
  VIAddVersionKey /LANG=0 \"ProductVersion\" \"${PROJECT_VERSION}\"
  VIAddVersionKey /LANG=0 \"FileDescription\" \"Pelmor ${PROJECT_VERSION} setup\"
  VIAddVersionKey /LANG=0 \"FileVersion\" \"${PELMOR_WINDOWS_VERSION}\"
  VIAddVersionKey /LANG=0 \"CompanyName\" \"${CPACK_PACKAGE_VENDOR}\"
  VIAddVersionKey /LANG=0 \"LegalCopyright\" \"${PELMOR_WINDOWS_COPYRIGHT}\"")
  # The entry in Settings, Apps: its size, and the flags that say there is
  # nothing to modify or repair as the numbers Windows reads.
  set(uninstall_key "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pelmor")
  set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  \${GetSize} \"$INSTDIR\" \"/S=0K\" $0 $1 $2
  WriteRegDWORD SHCTX \"${uninstall_key}\" \"EstimatedSize\" $0
  WriteRegDWORD SHCTX \"${uninstall_key}\" \"NoModify\" 1
  WriteRegDWORD SHCTX \"${uninstall_key}\" \"NoRepair\" 1")
  # The key where the setup keeps the folder it installed to, and the
  # vendor's key above it once empty: nothing of Pelmor stays behind.
  set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\\Pelmor\"
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"")
else()
  find_program(GZIP gzip REQUIRED)
  set(generated ${PROJECT_BINARY_DIR}/packaging)

  configure_file(${CMAKE_CURRENT_LIST_DIR}/org.pelmor.Pelmor.metainfo.xml.in
                 ${generated}/org.pelmor.Pelmor.metainfo.xml @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright ${generated}/copyright @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${generated}/changelog @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/pelmor.6 ${generated}/pelmor.6 COPYONLY)
  # Debian keeps manual pages and changelogs compressed, without a time stamp
  # or name in the header (-n), so that the same input gives the same bytes.
  add_custom_command(
    OUTPUT ${generated}/pelmor.6.gz ${generated}/changelog.gz
    COMMAND ${GZIP} -9nkf ${generated}/pelmor.6 ${generated}/changelog
    DEPENDS ${generated}/pelmor.6 ${generated}/changelog
    COMMENT "Compressing the manual page and the changelog"
    VERBATIM)
  add_custom_target(pelmor_documents ALL DEPENDS ${generated}/pelmor.6.gz ${generated}/changelog.gz)

  install(FILES ${generated}/org.pelmor.Pelmor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${generated}/pelmor.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${generated}/copyright ${generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pelmor)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # pelmor_<version>_<arch>.deb
  # CPack takes the architecture of the machine that packs; a cross-build's
  # toolchain names the one built for (scripts/package.sh has dpkg-shlibdeps
  # read that architecture's libraries).
  if(PELMOR_DEBIAN_ARCHITECTURE)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${PELMOR_DEBIAN_ARCHITECTURE})
  endif()
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PELMOR_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # CPack puts the summary above this, as the description's first line.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Pelmor shows a 401 by 401 lattice of cells, one pixel per cell, in the 16
colours of the text-mode palette. In the lower half each site follows the
logistic map with parameter a and copies its new value to its four
neighbours; in the upper half each site shows a saturating map, with
parameter b, of the site 200 rows further down. Sites are picked at random,
one at a time, for ever, and each is painted the moment it changes.")
  # Files readable by all, folders and programs also searchable, whatever
  # the umask of the machine that builds the package.
  set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
      OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

include(CPack)
