# Install rules (GNUInstallDirs) and the Debian package (cpack -G DEB).
set(SHORELINE_APP_ID io.github.shorelinemaps.Shoreline)
set(SHORELINE_RELEASE_DATE 2026-12-19)
set(SHORELINE_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# The man pages, from the programs' own --help.
set(SHORELINE_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(man_pages ${SHORELINE_MAN_DIR}/shoreline-cli.1)
set(man_app "")
set(man_depends shoreline-cli)
if(SHORELINE_GUI)
  list(APPEND man_pages ${SHORELINE_MAN_DIR}/shoreline.1)
  set(man_app $<TARGET_FILE:shoreline>)
  list(APPEND man_depends shoreline)
endif()
add_custom_command(
  OUTPUT ${man_pages}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SHORELINE_MAN_DIR}
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:shoreline-cli> -DAPP=${man_app} -DOUT_DIR=${SHORELINE_MAN_DIR}
          -DVERSION=${PROJECT_VERSION} -DDATE=${SHORELINE_RELEASE_DATE} -P ${SHORELINE_PACKAGING}/ManPages.cmake
  DEPENDS ${man_depends} ${SHORELINE_PACKAGING}/ManPages.cmake
  COMMENT "Writing the man pages")
add_custom_target(man_pages ALL DEPENDS ${man_pages})

# The icon: the SVG and PNGs drawn from it.
set(SHORELINE_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_svg ${SHORELINE_PACKAGING}/${SHORELINE_APP_ID}.svg)
find_program(RSVG_CONVERT rsvg-convert)
set(icon_pngs "")
if(RSVG_CONVERT)
  foreach(size ${SHORELINE_ICON_SIZES})
    set(png ${CMAKE_BINARY_DIR}/icons/${size}/${SHORELINE_APP_ID}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
      DEPENDS ${icon_svg})
    list(APPEND icon_pngs ${png})
  endforeach()
else()
  message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): only the SVG icon is installed")
endif()
add_custom_target(icons ALL DEPENDS ${icon_pngs})

configure_file(${SHORELINE_PACKAGING}/${SHORELINE_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${SHORELINE_APP_ID}.metainfo.xml @ONLY)

set(programs shoreline-cli)
if(SHORELINE_GUI)
  list(APPEND programs shoreline)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The built-in tilesets, one file per climate.
install(FILES ${SHORELINE_BUILTIN_TILESETS} DESTINATION ${CMAKE_INSTALL_DATADIR}/shoreline/tilesets)
install(FILES ${SHORELINE_PACKAGING}/${SHORELINE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${SHORELINE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${SHORELINE_PACKAGING}/${SHORELINE_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${SHORELINE_APP_ID}.xml)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(png ${icon_pngs})
  get_filename_component(size_dir ${png} DIRECTORY)
  get_filename_component(size ${size_dir} NAME)
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${SHORELINE_PACKAGING}/completions/shoreline-cli.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME shoreline-cli)
install(FILES ${SHORELINE_PACKAGING}/completions/_shoreline-cli DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${SHORELINE_PACKAGING}/completions/shoreline-cli.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
install(FILES ${SHORELINE_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/shoreline)

# The Debian package: shoreline_VERSION_ARCH.deb, its library dependencies found by
# dpkg-shlibdeps, its description taken from the metainfo.
file(READ ${SHORELINE_PACKAGING}/${SHORELINE_APP_ID}.metainfo.xml.in metainfo)
string(REGEX MATCH "<summary>([^<]*)</summary>" _ "${metainfo}")
set(summary "${CMAKE_MATCH_1}")
string(REGEX MATCH "<description>(.*)</description>" _ "${metainfo}")
set(description "${CMAKE_MATCH_1}")
string(REGEX REPLACE "[ \n]*</p>[ \n]*<p>[ \n]*" "\n.\n" description "${description}")
string(REGEX REPLACE "[ \n]*</?p>[ \n]*" "" description "${description}")
string(REGEX REPLACE "\n +" "\n" description "${description}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME shoreline)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${summary}")
set(CPACK_PACKAGE_DESCRIPTION "${description}")
set(CPACK_PACKAGE_CONTACT "The Shoreline authors <shorelinemaps@users.noreply.github.com>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/shorelinemaps/shoreline)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library link names: the Qt platform plugins, the font the map text is drawn with and
# the libraries that draw it, loaded when the first text is drawn (at the versions the symbols
# the program looks up need).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libfreetype6 (>= 2.2.1), libfontconfig1 (>= 2.12.6)")
if(SHORELINE_GUI)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-qpa-plugins")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info")
include(CPack)
