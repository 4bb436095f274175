# Small helpers that keep the per-folder CMake files short. Every folder's
# sources are picked up by glob (CONFIGURE_DEPENDS re-globs on each build), so
# adding a module is adding its .h/.cpp pair.

# tw_glob_sources(<out-var> <dir>...): the .cpp files directly in each dir.
function(tw_glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# tw_layer_include_dir(<out-var> <layer> <top>): the include folder a layer's
# libraries export. It holds one entry, a link named <top> to the source
# folder <top>, so users of the library include "<top>/..." as in the source
# tree but see nothing of the layers above: platform code cannot reach a game
# header, the engine cannot reach a tool's.
function(tw_layer_include_dir out layer top)
  set(dir ${PROJECT_BINARY_DIR}/include/${layer})
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${top} ${dir}/${top} SYMBOLIC)
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

# tw_add_test_dir(<dir> LIBS <libs>...): one GoogleTest program from every
# *.cpp in <dir>, named after the folder path (tests/Core/file -> test_Core_file).
function(tw_add_test_dir dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tw_test_support tw_test_main GTest::gtest)
  # Discovered tests take one ENVIRONMENT entry only; the test command of the
  # README exports the rest (audio driver, source and build folders).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()
