# labels_program(NAME [LINK libraries...] [TEST_DEFINITIONS definitions...]
#                [PART PART_NAME PREFIX [PART_LINK libraries...]]): the program of the current
# folder, split by file name so that no list of sources can put a host file into the logic:
#   PART_NAME   the files PREFIX*.cc (not tests): a part of the logic in a library of its
#               own, on the core and the PART_LINK libraries, which only NAME_lib links
#   NAME_lib    every .cc of the folder but main.cc, host_*.cc, *_test.cc and the part's: the
#               program's logic, on the core, the part and the LINK libraries
#   NAME        main.cc and the host_*.cc files, on NAME_lib and the host library
#   NAME_tests  the *_test.cc files, with the host_*.cc files and the test support
function(labels_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK;TEST_DEFINITIONS;PART;PART_LINK")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cc)
  set(logic ${sources})
  list(FILTER logic EXCLUDE REGEX "/(main|host_[a-z0-9_]*|[a-z0-9_]*_test)\\.cc$")
  if(arg_PART)
    list(GET arg_PART 0 part_name)
    list(GET arg_PART 1 part_prefix)
    set(part ${logic})
    list(FILTER part INCLUDE REGEX "/${part_prefix}[a-z0-9_]*\\.cc$")
    list(FILTER logic EXCLUDE REGEX "/${part_prefix}[a-z0-9_]*\\.cc$")
    add_library(${part_name} STATIC ${part})
    target_link_libraries(${part_name} PUBLIC labels_core ${arg_PART_LINK})
    list(APPEND arg_LINK ${part_name})
  endif()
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
