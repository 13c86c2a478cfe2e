# The structure check: every #include of a target of ours must name a header of the
# target itself or of a library it links, libraries link only layers below their own,
# and a library's archive needs no symbol that only libraries it does not link define.
# The manifest lists each target's folder, sources, links and (for a library) its
# archive, the Qt widget modules it links and (for a program or test program) its built
# file; the checker (tools/check_structure.py) reads it with the sources in one test, with
# the built archives in another and with the built programs in a third (what they load:
# no program of a logic folder loads Qt's window side), which ctest runs after the build.

function(kd_structure_check)
  get_property(targets GLOBAL PROPERTY KD_STRUCTURE_TARGETS)
  set(lines "")
  foreach(t IN LISTS targets)
    get_target_property(kind ${t} KD_KIND)
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH rel_dir ${PROJECT_SOURCE_DIR} ${dir})
    get_target_property(sources ${t} SOURCES)
    set(rel_sources "")
    foreach(s IN LISTS sources)
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE abs)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${abs} NORMALIZE inside)
      if(inside)
        file(RELATIVE_PATH r ${PROJECT_SOURCE_DIR} ${abs})
        list(APPEND rel_sources ${r})
      endif()
    endforeach()
    get_target_property(links ${t} LINK_LIBRARIES)
    get_target_property(public ${t} INTERFACE_LINK_LIBRARIES)
    set(own_links "")
    set(own_public "")
    set(qt_widgets "")
    foreach(l IN LISTS links)
      if(l IN_LIST targets)
        list(APPEND own_links ${l})
      elseif(l MATCHES "^Qt6::(Widgets|OpenGLWidgets)$")
        list(APPEND qt_widgets ${l})
      endif()
    endforeach()
    foreach(l IN LISTS public)
      if(l IN_LIST targets)
        list(APPEND own_public ${l})
      endif()
    endforeach()
    list(JOIN rel_sources " " rel_sources)
    list(JOIN own_links " " own_links)
    list(JOIN own_public " " own_public)
    list(JOIN qt_widgets " " qt_widgets)
    set(archive "")
    set(built "")
    if(kind STREQUAL "library")
      set(archive "$<TARGET_FILE:${t}>")
    else()
      set(built "$<TARGET_FILE:${t}>")
    endif()
    string(APPEND lines "${t}\t${kind}\t${rel_dir}\t${rel_sources}\t${own_links}\t${own_public}\t${archive}\t${qt_widgets}\t${built}\n")
  endforeach()
  set(manifest ${PROJECT_BINARY_DIR}/structure-manifest.tsv)
  file(GENERATE OUTPUT ${manifest} CONTENT "${lines}")

  if(KD_BUILD_TESTS)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME structure_includes
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/check_structure.py
              ${manifest} ${PROJECT_SOURCE_DIR})
    set_tests_properties(structure_includes PROPERTIES LABELS structure)
    add_test(NAME structure_symbols
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/check_structure.py
              --symbols ${manifest} --nm ${CMAKE_NM})
    set_tests_properties(structure_symbols PROPERTIES LABELS structure)
    find_program(KD_LDD NAMES ldd REQUIRED)
    add_test(NAME structure_programs
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/check_structure.py
              --programs ${manifest} --ldd ${KD_LDD})
    set_tests_properties(structure_programs PROPERTIES LABELS structure)
    add_test(NAME structure_checker_finds_faults
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/check_structure.py --self-test
              --cxx ${CMAKE_CXX_COMPILER} --ar ${CMAKE_AR} --nm ${CMAKE_NM} --ldd ${KD_LDD})
    set_tests_properties(structure_checker_finds_faults PROPERTIES LABELS structure)
  endif()
endfunction()
