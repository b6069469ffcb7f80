# Tests of the installed programs, the desktop files and the Debian package (scripts in
# tests/install; each works in a temporary folder of its own).
set(install_test_args ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${SHORELINE_APP_ID})
add_test(NAME Install.ProgramsRunAsAUserFromAnotherFolder
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/installed-programs.sh ${install_test_args})
add_test(NAME Install.DesktopFilesManPagesAndCompletionsValidate
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/desktop-files.sh ${install_test_args})
add_test(NAME Install.DebianPackageControlDataAndFiles
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/debian-package.sh ${install_test_args})
set_tests_properties(Install.ProgramsRunAsAUserFromAnotherFolder Install.DesktopFilesManPagesAndCompletionsValidate
                     Install.DebianPackageControlDataAndFiles PROPERTIES TIMEOUT 600)
