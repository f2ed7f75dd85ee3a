# Box2D, found as box2d::box2d.
#
# By default it is Debian's box2d source package (scripts/debian-source.sh) built here once per
# build folder, with cmake/box2d/b2_timer.cpp in place of Box2D's profiling timer, as a static
# library installed into <build>/box2d. Same version, same headers, same compiler flags as the
# packaged library; only the timer is gone (it read the clock about eighteen times per world step,
# an eighth of a match, for a profile the game never reads). When the source cannot be had (no
# network to the archive, no root to add source entries) the packaged library is used instead,
# with a warning. -DHR_BOX2D_FROM_SOURCE=OFF always uses the packaged library.
option(HR_BOX2D_FROM_SOURCE "Build Box2D from Debian's source package without its profiling timer" ON)

set(HR_BOX2D_PREFIX "${CMAKE_BINARY_DIR}/box2d")
set(HR_BOX2D_FLAGS "-O2 -g")  # the flags Debian builds the packaged library with
if(HR_BOX2D_FROM_SOURCE)
  file(SHA256 "${CMAKE_CURRENT_LIST_DIR}/box2d/b2_timer.cpp" timer_hash)
  set(recipe "${timer_hash} ${HR_BOX2D_FLAGS} ${CMAKE_CXX_COMPILER}")
  set(stamp "${HR_BOX2D_PREFIX}/recipe.txt")
  set(built_recipe "")
  if(EXISTS "${stamp}")
    file(READ "${stamp}" built_recipe)
  endif()
  if(NOT built_recipe STREQUAL recipe)
    message(STATUS "Box2D: building Debian's source package without its profiling timer")
    set(src "${CMAKE_BINARY_DIR}/box2d-src")
    execute_process(COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/debian-source.sh" box2d "${src}"
      RESULT_VARIABLE rc)
    if(rc EQUAL 0)
      file(COPY_FILE "${CMAKE_CURRENT_LIST_DIR}/box2d/b2_timer.cpp" "${src}/src/common/b2_timer.cpp")
      set(launcher "")
      if(CMAKE_CXX_COMPILER_LAUNCHER)
        set(launcher "-DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}")
      endif()
      file(REMOVE_RECURSE "${HR_BOX2D_PREFIX}" "${CMAKE_BINARY_DIR}/box2d-build")
      execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${src}" -B "${CMAKE_BINARY_DIR}/box2d-build" -G "${CMAKE_GENERATOR}"
          "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}" ${launcher}
          -DCMAKE_BUILD_TYPE= "-DCMAKE_CXX_FLAGS=${HR_BOX2D_FLAGS}" -DCMAKE_POSITION_INDEPENDENT_CODE=ON
          -DBUILD_SHARED_LIBS=OFF -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
          -DBOX2D_BUILD_DOCS=OFF "-DCMAKE_INSTALL_PREFIX=${HR_BOX2D_PREFIX}" -DCMAKE_INSTALL_LIBDIR=lib
        OUTPUT_QUIET RESULT_VARIABLE rc)
    endif()
    if(rc EQUAL 0)
      execute_process(COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}/box2d-build" --target install
        OUTPUT_QUIET RESULT_VARIABLE rc)
    endif()
    if(rc EQUAL 0)
      file(WRITE "${stamp}" "${recipe}")
    else()
      file(REMOVE_RECURSE "${HR_BOX2D_PREFIX}")
      message(WARNING "Box2D: could not build the source package (see above); using the packaged "
        "library, whose profiling timer costs about an eighth of a match")
    endif()
  endif()
  # box2d_DIR is cached by the last search: forget it, so the choice is made afresh each time.
  unset(box2d_DIR CACHE)
  if(EXISTS "${stamp}")
    find_package(box2d CONFIG REQUIRED PATHS "${HR_BOX2D_PREFIX}" NO_DEFAULT_PATH)
    return()
  endif()
endif()
unset(box2d_DIR CACHE)
find_package(box2d REQUIRED)
