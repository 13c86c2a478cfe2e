# Installs the build into a fresh prefix and checks what a desktop needs of it: the
# program with its start link, the catalogues beside it, the desktop entry that opens
# box libraries and their file type, the files a new settings folder gets, the default furniture title block, the resource
# library beside the program.
# Arguments: -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

function(expect_file path)
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

expect_file(lib/kandrivel/kandrivel)
expect_file(lib/kandrivel/MavorResource.rcc)
expect_file(bin/kandrivel)
if(NOT IS_SYMLINK "${PREFIX}/bin/kandrivel")
  message(FATAL_ERROR "bin/kandrivel is no link to the program")
endif()
file(REAL_PATH "${PREFIX}/bin/kandrivel" target)
file(REAL_PATH "${PREFIX}/lib/kandrivel/kandrivel" program)
if(NOT target STREQUAL program)
  message(FATAL_ERROR "bin/kandrivel leads to ${target}, not to ${program}")
endif()

expect_file(share/applications/kandrivel.desktop)
file(READ "${PREFIX}/share/applications/kandrivel.desktop" entry)
foreach(line "Exec=kandrivel %f" "MimeType=application/x-kandrivel-box-library;" "Type=Application" "Icon=kandrivel")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
  endif()
endforeach()

expect_file(share/icons/hicolor/48x48/apps/kandrivel.png)
expect_file(share/icons/hicolor/128x128/apps/kandrivel.png)
expect_file(share/mime/packages/kandrivel.xml)
file(READ "${PREFIX}/share/mime/packages/kandrivel.xml" mime)
foreach(needle "type=\"application/x-kandrivel-box-library\"" "pattern=\"*.bbb\"")
  string(FIND "${mime}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the file type lacks ${needle}")
  endif()
endforeach()

expect_file(share/kandrivel/MaterialCatalogue.xml)
expect_file(share/kandrivel/CutEdge.xml)
expect_file(share/kandrivel/MebStamp.frw)

foreach(catalogue IN LISTS CATALOGUES)
  expect_file(lib/kandrivel/locale/${catalogue}/LC_MESSAGES/default.mo)
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
