# Every fuzz/*.cpp defines LLVMFuzzerTestOneInput. With SHORELINE_FUZZ (clang) each becomes a
# libFuzzer program; otherwise it becomes a replay program that ctest runs over the seed corpus
# in fuzz/corpus/<name>/, so the sanitizer build re-checks every saved input. The targets link the
# command-line library too, so a target can run a command on a map.
file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
foreach(src ${FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  if(SHORELINE_FUZZ)
    add_executable(fuzz_${name} ${src})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE shoreline_cli_lib)
  else()
    add_executable(replay_${name} ${src} ${CMAKE_SOURCE_DIR}/fuzz/replay/ReplayMain.cpp)
    target_link_libraries(replay_${name} PRIVATE shoreline_cli_lib)
    add_test(NAME fuzz_corpus_${name}
             COMMAND replay_${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name})
  endif()
endforeach()

# The settings file is the desktop app's: its reader is Qt's QSettings.
if(TARGET fuzz_settings_file OR TARGET replay_settings_file)
  find_package(Qt6 REQUIRED COMPONENTS Core)
  foreach(target fuzz_settings_file replay_settings_file)
    if(TARGET ${target})
      target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/shell/frame/AppSettings.cpp)
      target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/shell)
      target_link_libraries(${target} PRIVATE Qt6::Core)
    endif()
  endforeach()
endif()
