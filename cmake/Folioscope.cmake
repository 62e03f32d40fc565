# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers that give every subsystem folder the same shape: one static library per folder,
# one test executable per test folder.

# folioscope_library(NAME [DEPENDS targets...])
# Builds every .cpp of the calling folder into the static library NAME. Folders that have no
# sources yet become interface libraries so that the dependency chain stays complete.
function(folioscope_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${name} STATIC ${sources} ${headers})
    # Ninja's moc step otherwise misses headers that a glob picked up after the first build.
    set_property(TARGET ${name} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${headers})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# folioscope_tests(NAME [PLATFORM qpa-platform] [DEPENDS targets...])
# Builds every .cpp of the calling test folder into one GoogleTest executable and registers its
# tests with CTest, run on the offscreen platform (or PLATFORM, such as offscreen with a screen
# configuration). Tests find the generated documents through FOLIOSCOPE_FIXTURE_DIR.
function(folioscope_tests name)
  cmake_parse_arguments(ARG "" "PLATFORM" "DEPENDS" ${ARGN})
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM offscreen)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # As for the libraries: a test file added after the first build still gets its moc step.
  set_property(TARGET ${name} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} folioscope_testsupport)
  add_dependencies(${name} test-fixtures)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${ARG_PLATFORM}")
endfunction()
