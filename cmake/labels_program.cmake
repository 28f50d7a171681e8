# labels_program(NAME [LINK libraries...] [TEST_DEFINITIONS definitions...]): the program of
# the current folder, split by file name so that no list of sources can put a host file into
# the logic:
#   NAME_lib    every .cc of the folder but main.cc, host_*.cc and *_test.cc: the program's
#               logic, on the core and the LINK libraries
#   NAME        main.cc and the host_*.cc files, on NAME_lib and the host library
#   NAME_tests  the *_test.cc files, with the host_*.cc files and the test support
function(labels_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK;TEST_DEFINITIONS")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  set(logic ${sources})
  list(FILTER logic EXCLUDE REGEX "/(main|host_[a-z0-9_]*|[a-z0-9_]*_test)\\.cc$")
  set(host ${sources})
  list(FILTER host INCLUDE REGEX "/host_[a-z0-9_]*\\.cc$")
  list(FILTER host EXCLUDE REGEX "_test\\.cc$")
  set(tests ${sources})
  list(FILTER tests INCLUDE REGEX "_test\\.cc$")

  add_library(${name}_lib STATIC ${logic})
  target_link_libraries(${name}_lib PUBLIC labels_core ${arg_LINK})
  if(LABELS_FUZZ)
    return()
  endif()
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cc ${host})
  target_link_libraries(${name} PRIVATE ${name}_lib labels_host)
  if(LABELS_TESTS AND tests)
    labels_add_tests(${name}_tests ${tests} ${host})
    target_link_libraries(${name}_tests PRIVATE ${name}_lib)
    target_compile_definitions(${name}_tests PRIVATE ${arg_TEST_DEFINITIONS})
  endif()
endfunction()
