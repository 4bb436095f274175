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

# tw_add_test_dir(<dir> LIBS <libs>...): one GoogleTest program from every
# *.cpp in <dir>, named after the folder path (tests/Core/file -> test_Core_file).
function(tw_add_test_dir dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tw_test_support GTest::gtest GTest::gtest_main)
  # Discovered tests take one ENVIRONMENT entry only; the test command of the
  # README exports the rest (audio driver, source and build folders).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()
