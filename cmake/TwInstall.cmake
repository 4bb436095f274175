# Installing: `cmake --install <build> [--prefix <dir>]` lays the game out as
#
#   bin/TurfwiseSoccer2006                      link to the program below
#   lib/turfwise-soccer-2006/TurfwiseSoccer2006 the program, and beside it the
#   lib/turfwise-soccer-2006/libVecta*.so       math libraries it loads from its own folder
#   share/turfwise-soccer-2006/data/            the default data
#   share/applications/turfwise-soccer-2006.desktop
#   share/icons/hicolor/<n>x<n>/apps/turfwise-soccer-2006.png
#
# The program finds the data from its own folder (platform/os/OsPath.h,
# OS_PATH_INSTALLED_DATA), so it runs from any current directory; its run
# path is relative ($ORIGIN). Included before the targets are made (for the
# build run path); the rules themselves are added once every target exists.

set(TW_INSTALL_NAME turfwise-soccer-2006)
set(TW_INSTALL_LIBDIR lib/${TW_INSTALL_NAME})
set(TW_INSTALL_DATADIR share/${TW_INSTALL_NAME}/data)
set(TW_ICON_SIZES 64 256)

# Programs and tests in the build tree find the math libraries in
# <build>/bin through their run path; CMake swaps it for the install run
# path when installing.
set(CMAKE_BUILD_RPATH ${PROJECT_BINARY_DIR}/bin)

function(tw_install_rules)
  set(icons)
  foreach(size IN LISTS TW_ICON_SIZES)
    set(png ${PROJECT_BINARY_DIR}/icons/${size}/${TW_INSTALL_NAME}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}
      COMMAND icongen ${size} ${png}
      DEPENDS icongen
      COMMENT "Icon ${size}x${size}"
      VERBATIM)
    list(APPEND icons ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(tw_icons ALL DEPENDS ${icons})

  foreach(program TurfwiseSoccer2006 Settings)
    if(NOT TARGET ${program})
      continue()
    endif()
    set_target_properties(${program} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${program} RUNTIME DESTINATION ${TW_INSTALL_LIBDIR})
    # The link is made relative so the tree can be moved (or staged under DESTDIR).
    install(CODE "
      set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
      file(MAKE_DIRECTORY \"\${bindir}\")
      file(REMOVE \"\${bindir}/${program}\")
      file(CREATE_LINK \"../${TW_INSTALL_LIBDIR}/${program}\" \"\${bindir}/${program}\" SYMBOLIC)
      message(STATUS \"Installing: \${bindir}/${program} -> ../${TW_INSTALL_LIBDIR}/${program}\")")
  endforeach()

  foreach(lib IN ITEMS VectaCPU VectaPIII Vecta3dNow)
    if(TARGET ${lib})
      install(TARGETS ${lib} LIBRARY DESTINATION ${TW_INSTALL_LIBDIR})
    endif()
  endforeach()

  install(DIRECTORY ${PROJECT_BINARY_DIR}/bin/data/ DESTINATION ${TW_INSTALL_DATADIR})

  # The menu entry names the installed program by its full path, so it
  # works for any prefix; written when installing, when the prefix is known.
  install(CODE "
    set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications\")
    file(MAKE_DIRECTORY \"\${dir}\")
    file(WRITE \"\${dir}/${TW_INSTALL_NAME}.desktop\" \"[Desktop Entry]
Type=Application
Name=Turfwise Soccer 2006
GenericName=Football game
Comment=3D football game
Exec=\${CMAKE_INSTALL_PREFIX}/bin/TurfwiseSoccer2006
Icon=${TW_INSTALL_NAME}
Terminal=false
Categories=Game;SportsGame;
\")
    message(STATUS \"Installing: \${dir}/${TW_INSTALL_NAME}.desktop\")")

  # The installed layout, run from another folder (see cmake/TwInstallTest.cmake).
  if(TW_TESTS)
    add_test(NAME install_runs_from_any_folder
      COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DPREFIX=${PROJECT_BINARY_DIR}/install-test
              -DREADELF=${CMAKE_READELF} -P ${PROJECT_SOURCE_DIR}/cmake/TwInstallTest.cmake)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tw_install_rules)
