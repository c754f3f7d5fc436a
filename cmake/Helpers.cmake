# Most of a unit's compile time goes to the headers it includes (the standard library's, and
# GoogleTest's and the fixtures' in tests, Qt's in the IDE): the target's files are compiled in
# batches of 16, which parse them once per batch.
function(vel_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endfunction()

# Sources of a folder, recursively, without its tests/ subfolders and without the subfolders
# that are libraries of their own (they hold a CMakeLists.txt).
function(vel_sources out)
  set(result)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(FILTER found EXCLUDE REGEX "/tests/")
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
    foreach(list IN LISTS lists)
      get_filename_component(sub ${list} DIRECTORY)
      set(kept)
      foreach(f IN LISTS found)
        string(FIND "${f}" "${sub}/" at)
        if(NOT at EQUAL 0)
          list(APPEND kept ${f})
        endif()
      endforeach()
      set(found ${kept})
    endforeach()
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# One GoogleTest program per folder: every tests/*.cpp below DIR, linked with the other
# arguments; LABEL labels its tests (gui for those that need a display).
# Files whose name contains "Gpsim" form a second program <name>_gpsim, labelled gpsim, run in
# four shards.
function(vel_add_tests name dir)
  cmake_parse_arguments(A "" "LABEL" "" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  set(plain ${found})
  set(gpsim ${found})
  list(FILTER plain EXCLUDE REGEX "/[^/]*Gpsim[^/]*\\.cpp$")
  list(FILTER gpsim INCLUDE REGEX "/[^/]*Gpsim[^/]*\\.cpp$")
  vel_test_program(${name} "${A_LABEL}" ${plain} LIBS ${A_UNPARSED_ARGUMENTS})
  vel_test_program(${name}_gpsim gpsim ${gpsim} SHARDS 4 LIBS ${A_UNPARSED_ARGUMENTS})
endfunction()

# A GoogleTest program run by CTest as a whole, or split by GoogleTest's sharding into SHARDS
# tests <name>/<i> that run in parallel: one process per program costs far less than one per
# test case.
function(vel_test_program name label)
  cmake_parse_arguments(T "" "SHARDS" "LIBS" ${ARGN})
  if(NOT T_UNPARSED_ARGUMENTS)
    return()
  endif()
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  vel_unity_build(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    VEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VEL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  # The tests' own code needs no optimisation (at -O3 much of its compile time goes to optimising
  # GoogleTest's macros); the libraries they drive keep their level.
  target_compile_options(${name} PRIVATE -O0)
  if(NOT T_SHARDS)
    set(T_SHARDS 1)
  endif()
  set(tests)
  if(T_SHARDS EQUAL 1)
    add_test(NAME ${name} COMMAND ${name})
    list(APPEND tests ${name})
  else()
    math(EXPR last "${T_SHARDS} - 1")
    foreach(i RANGE ${last})
      add_test(NAME ${name}/${i} COMMAND ${name})
      set_tests_properties(${name}/${i} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${i}")
      list(APPEND tests ${name}/${i})
    endforeach()
  endif()
  set_tests_properties(${tests} PROPERTIES TIMEOUT 1500)
  # A temporary folder of each test's own: test processes running side by side create and remove
  # their scratch folders without contending for one shared folder.
  foreach(t IN LISTS tests)
    string(REPLACE "/" "_" folder "${t}")
    set(tmp ${CMAKE_BINARY_DIR}/test-tmp/${folder})
    file(MAKE_DIRECTORY ${tmp})
    set_property(TEST ${t} APPEND PROPERTY ENVIRONMENT "TMPDIR=${tmp}")
  endforeach()
  if(label)
    set_tests_properties(${tests} PROPERTIES LABELS ${label})
  endif()
endfunction()

# A static library of the .cpp files below DIRS (tests excluded). Until a folder has sources
# the library is built from an empty generated unit.
function(vel_library name)
  vel_sources(srcs ${ARGN})
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  vel_unity_build(${name})
endfunction()
