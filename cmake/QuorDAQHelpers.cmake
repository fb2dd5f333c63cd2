# Functions every deliverable directory uses, so targets look alike.

# quor_add_library(<Name> SOURCES ... [PUBLIC_LINK ...] [PRIVATE_LINK ...])
# Builds lib<Name>.so with a versioned soname, exports it as QuorDAQ::<Name>
# and installs the headers of the calling directory into include/<Dir>/.
function(quor_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LINK;PRIVATE_LINK" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  add_library(QuorDAQ::${name} ALIAS ${name})
  set_target_properties(${name} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    EXPORT_NAME ${name})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINK} PRIVATE ${ARG_PRIVATE_LINK})
  install(TARGETS ${name} EXPORT QuorDAQTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  quor_install_headers()
endfunction()

# Installs the *.h files below the calling directory (tests and table definitions
# excluded) into include/<Dir>/, <Dir> being the directory's path in the
# repository (DbAccess/DAQConfig for a nested one), so installed includes read
# as in the repository.
function(quor_install_headers)
  file(RELATIVE_PATH dir "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  install(DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/"
    DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/${dir}"
    FILES_MATCHING PATTERN "*.h"
    PATTERN "test" EXCLUDE
    PATTERN "tables" EXCLUDE
    PATTERN "internal" EXCLUDE)
endfunction()

# quor_add_program(<name> SOURCES ... LINK ...): a command-line program installed into bin/.
function(quor_add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  install(TARGETS ${name} EXPORT QuorDAQTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# quor_add_test(<name> SOURCES ... LINK ... [LABELS ...] [OWN_MAIN] [PROPERTIES ...]): one
# GoogleTest executable per deliverable, its cases registered with CTest one by one so
# they run in parallel. OWN_MAIN: the sources define main (no gtest_main); PROPERTIES:
# further CTest properties of every case.
function(quor_add_test name)
  if(NOT QUOR_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LINK;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set(gtest_main GTest::gtest_main)
  if(ARG_OWN_MAIN)
    set(gtest_main "")
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock ${gtest_main} Threads::Threads)
  set(props "")
  if(ARG_LABELS)
    list(APPEND props LABELS "${ARG_LABELS}")
  endif()
  list(APPEND props ${ARG_PROPERTIES})
  if(props)
    set(props PROPERTIES ${props})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${props})
  if(ARG_OWN_MAIN)
    # A library may carry a main of its own (libMemRing); the executable's main
    # must still be the one that runs: its test list has to come out.
    add_test(NAME ${name}.OwnMainGuard
      COMMAND "${PROJECT_SOURCE_DIR}/scripts/with-ipc-namespace" $<TARGET_FILE:${name}> --gtest_list_tests)
    set_tests_properties(${name}.OwnMainGuard PROPERTIES
      PASS_REGULAR_EXPRESSION "[A-Za-z0-9_/]+\\.\n  [A-Za-z0-9_/]+"
      ENVIRONMENT "MRING_KEY=0x0F000000")
  endif()
endfunction()
