# hr_module(NAME <target> [DEPS <targets...>] [TEST_DEPS <targets...>])
#
# Builds the folder's *.cpp into the static library <target>. When the mirrored
# folder under tests/ (src/platform/json -> tests/platform/json) holds *_test.cpp
# files, they become the program test_<target>, one ctest entry per test case.
function(hr_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${M_NAME} STATIC ${sources})
    target_include_directories(${M_NAME} PUBLIC "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE "${CMAKE_SOURCE_DIR}/src")
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()

  if(HR_BUILD_TESTS)
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}/src" "${CMAKE_CURRENT_SOURCE_DIR}")
    file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${rel}/*_test.cpp")
    if(tests)
      add_executable(test_${M_NAME} ${tests})
      target_include_directories(test_${M_NAME} PRIVATE "${CMAKE_SOURCE_DIR}/tests")
      target_link_libraries(test_${M_NAME} PRIVATE ${M_NAME} ${M_TEST_DEPS}
        hr_test_support GTest::gtest GTest::gmock)
      gtest_discover_tests(test_${M_NAME} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "HORN_RUSH_RESOURCES=${HR_SOURCE_RESOURCES}")
    endif()
  endif()
endfunction()
