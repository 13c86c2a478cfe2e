# Helpers that give every target of the project the same warnings, test labels,
# benchmark and fuzz wiring.

# Every target of ours is listed for the structure check (Structure.cmake).
function(kd_structure_target name kind)
  set_property(GLOBAL APPEND PROPERTY KD_STRUCTURE_TARGETS ${name})
  set_property(TARGET ${name} PROPERTY KD_KIND ${kind})
endfunction()

# Warnings of our own code. Third-party headers come in as system includes.
function(kd_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KD_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kd_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A subsystem's library; its folder is its include root (#include "geometry/...").
# DEPS are public: a public header of the library needs them, so its users get them
# too. PRIVATE_DEPS serve the library's own sources only.
function(kd_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  kd_warnings(${name})
  kd_structure_target(${name} library)
endfunction()

# kd_tests(<name> LABEL <folder> [RESOURCE_LOCK <name>] SOURCES ... [DEPS ...] [ENVIRONMENT ...])
# A GoogleTest executable; every test it holds carries the folder as CTest label,
# so `ctest -L <folder>` runs that folder alone.
function(kd_tests name)
  if(NOT KD_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL;RESOURCE_LOCK" "SOURCES;DEPS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # <folder>/tests/data, whether the tests are declared in the folder or in tests/.
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/tests$")
    set(data_dir "${CMAKE_CURRENT_SOURCE_DIR}/data")
  else()
    set(data_dir "${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  endif()
  target_compile_definitions(${name} PRIVATE KD_TEST_DATA_DIR="${data_dir}")
  kd_warnings(${name})
  kd_structure_target(${name} tests)
  set(props LABELS ${ARG_LABEL})
  if(ARG_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  # Tests that share something outside their process (the display's one pointer) run
  # one at a time with each other.
  if(ARG_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} PROPERTIES ${props} DISCOVERY_TIMEOUT 60)
endfunction()

# kd_compile_catalogues(<out var> <comment> <po files...>): each <code>.po becomes
# locale/<code>/LC_MESSAGES/default.mo of the current binary folder, where the
# localisation looks for it beside the program; <out var> gets the built files.
function(kd_compile_catalogues out comment)
  set(built)
  if(ARGN)
    find_program(MSGFMT msgfmt REQUIRED)
  endif()
  foreach(po IN LISTS ARGN)
    cmake_path(GET po STEM lang)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/locale/${lang}/LC_MESSAGES)
    add_custom_command(OUTPUT ${out_dir}/default.mo
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${MSGFMT} --check -o ${out_dir}/default.mo ${po}
      DEPENDS ${po}
      COMMENT "Catalogue ${lang} of ${comment}")
    list(APPEND built ${out_dir}/default.mo)
  endforeach()
  set(${out} ${built} PARENT_SCOPE)
endfunction()

# kd_test_catalogues(<tests> <po folder>): the message catalogues of the translation
# tests, built beside the test program, one for each <code>.po of the folder.
function(kd_test_catalogues tests po_dir)
  if(NOT TARGET ${tests})
    return()
  endif()
  file(GLOB po_files CONFIGURE_DEPENDS ${po_dir}/*.po)
  kd_compile_catalogues(catalogues "the tests ${tests}" ${po_files})
  add_custom_target(${tests}_catalogues DEPENDS ${catalogues})
  add_dependencies(${tests} ${tests}_catalogues)
endfunction()

# kd_benchmark(<name> SOURCES ... [DEPS ...]): built with the project, never run by ctest.
function(kd_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  kd_warnings(${name})
  kd_structure_target(${name} program)
endfunction()

# kd_fuzzer(<name> SOURCES ... [DEPS ...] CORPUS <dir>)
# With KD_FUZZ a libFuzzer binary; otherwise a replay binary that feeds each file of
# the committed corpus to the target once, registered as a test with label "fuzz" that
# also fails when the target leaves files in its temporary folder.
function(kd_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  kd_warnings(${name})
  kd_structure_target(${name} program)
  if(KD_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    if(KD_BUILD_TESTS)
      add_test(NAME fuzz_replay_${name}
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DCORPUS=${ARG_CORPUS}
                -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/replay-tmp/${name} -P ${PROJECT_SOURCE_DIR}/cmake/ReplayFuzzCorpus.cmake)
      set_tests_properties(fuzz_replay_${name} PROPERTIES LABELS fuzz)
    endif()
  endif()
endfunction()
