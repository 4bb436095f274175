# Test of the install rules (cmake/TwInstall.cmake), run by ctest as
#   cmake -DBUILD=<build> -DPREFIX=<empty folder to install into> [-DREADELF=<readelf>] -P TwInstallTest.cmake
# Installs the build into PREFIX, checks the layout, then runs the installed
# game from another current directory with nothing pointing at the build or
# source tree: --version, then a short headless run that finds its data and
# math libraries from the program's own folder.

foreach(v BUILD PREFIX)
  if(NOT ${v})
    message(FATAL_ERROR "TwInstallTest: -D${v}=... is required")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
unset(ENV{DESTDIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}")
endif()

set(name turfwise-soccer-2006)
foreach(f
    bin/TurfwiseSoccer2006
    lib/${name}/TurfwiseSoccer2006
    lib/${name}/libVectaCPU.so
    lib/${name}/libVectaPIII.so
    lib/${name}/libVecta3dNow.so
    share/${name}/data/ini/tw.ini
    share/${name}/data/ini/config.ini
    share/${name}/data/pc/pointer.dds
    share/applications/${name}.desktop
    share/icons/hicolor/64x64/apps/${name}.png
    share/icons/hicolor/256x256/apps/${name}.png)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(NOT IS_SYMLINK ${PREFIX}/bin/TurfwiseSoccer2006)
  message(FATAL_ERROR "bin/TurfwiseSoccer2006 is not a link to the program")
endif()
if(EXISTS ${PREFIX}/lib/${name}/libVectaTestOld.so OR EXISTS ${PREFIX}/vecta-test)
  message(FATAL_ERROR "test-only libraries were installed")
endif()

# The icon is a PNG of the size its folder names.
file(READ ${PREFIX}/share/icons/hicolor/64x64/apps/${name}.png head LIMIT 24 HEX)
if(NOT head MATCHES "^89504e470d0a1a0a0000000d494844520000004000000040")
  message(FATAL_ERROR "the 64x64 icon is not a 64x64 PNG: ${head}")
endif()

# The menu entry starts the installed program.
file(READ ${PREFIX}/share/applications/${name}.desktop desktop)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=${PREFIX}/bin/TurfwiseSoccer2006" "Icon=${name}")
  string(FIND "${desktop}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the .desktop file lacks \"${line}\":\n${desktop}")
  endif()
endforeach()

# The run path is relative: nothing of the build tree.
if(READELF)
  execute_process(COMMAND ${READELF} -d ${PREFIX}/lib/${name}/TurfwiseSoccer2006 OUTPUT_VARIABLE dyn)
  string(REGEX MATCHALL "R(UN)?PATH[^\n]*" paths "${dyn}")
  if(NOT paths MATCHES "\\[\\$ORIGIN\\]" OR paths MATCHES "${BUILD}")
    message(FATAL_ERROR "the installed program's run path is not relative: ${paths}")
  endif()
endif()

# Run from an unrelated folder, with a private home for settings and logs.
set(work ${PREFIX}-run)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work}/cwd ${work}/docs ${work}/config ${work}/runtime)
foreach(v TW_DATA_DIR TW_VECTA_DIR TW_SOURCE_DIR TW_BINARY_DIR LD_LIBRARY_PATH XDG_CONFIG_HOME)
  unset(ENV{${v}})
endforeach()
set(ENV{TW_DOCUMENTS_DIR} ${work}/docs)
set(ENV{TW_CONFIG_DIR} ${work}/config)
set(ENV{XDG_RUNTIME_DIR} ${work}/runtime)
set(ENV{SDL_VIDEODRIVER} offscreen)
set(ENV{SDL_AUDIODRIVER} dummy)
# The system's GL driver keeps a block of its own to the end, which a
# sanitizer build's leak check would report as the program's.
set(ENV{ASAN_OPTIONS} detect_leaks=0)

execute_process(COMMAND ${PREFIX}/bin/TurfwiseSoccer2006 --version WORKING_DIRECTORY ${work}/cwd
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^TurfwiseSoccer2006 [0-9]+\\.[0-9]+")
  message(FATAL_ERROR "--version: exit ${rc}\n${out}${err}")
endif()

execute_process(COMMAND ${PREFIX}/bin/TurfwiseSoccer2006 --frames 5 WORKING_DIRECTORY ${work}/cwd
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless run: exit ${rc}\n${out}${err}")
endif()
# Its error log went to the user's folder, not the current directory.
if(NOT EXISTS "${work}/docs/Turfwise Soccer 2006/error.txt")
  message(FATAL_ERROR "no error.txt in the documents folder")
endif()
file(GLOB left RELATIVE ${work}/cwd ${work}/cwd/*)
if(left)
  message(FATAL_ERROR "the run left files in its current directory: ${left}")
endif()

file(REMOVE_RECURSE ${PREFIX} ${work})
message(STATUS "installed layout runs from ${work}/cwd")
