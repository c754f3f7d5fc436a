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
# four shards; the Sanitize build leaves it out (under the sanitizers a gpsim run checks gpsim:
# the code of ours it drives runs under them in the folder's other tests).
function(vel_add_tests name dir)
  cmake_parse_arguments(A "" "LABEL" "" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  set(plain ${found})
  set(gpsim ${found})
  list(FILTER plain EXCLUDE REGEX "/[^/]*Gpsim[^/]*\\.cpp$")
  list(FILTER gpsim INCLUDE REGEX "/[^/]*Gpsim[^/]*\\.cpp$")
  vel_test_program(${name} "${A_LABEL}" ${plain} LIBS ${A_UNPARSED_ARGUMENTS})
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Sanitize")
    vel_test_program(${name}_gpsim gpsim ${gpsim} SHARDS 4 LIBS ${A_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# What every test program compiles and links with: GoogleTest, the source and bin folders, and
# no optimisation (at -O3 much of a test's compile time goes to optimising GoogleTest's macros;
# the libraries the tests drive keep their level).
function(vel_test_compile_settings target)
  target_link_libraries(${target} PRIVATE GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    VEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VEL_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  target_compile_options(${target} PRIVATE -O0)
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
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  vel_test_compile_settings(${name})
  set_property(GLOBAL APPEND PROPERTY VEL_TEST_PROGRAMS ${name})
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

# True in `out` when one of the targets links Qt, itself or through the libraries it links.
function(vel_links_qt out)
  set(todo ${ARGN})
  set(seen)
  set(found FALSE)
  while(todo)
    list(POP_FRONT todo t)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" t "${t}")
    if(t MATCHES "^Qt6::")
      set(found TRUE)
      break()
    endif()
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${property})
      if(libs)
        list(APPEND todo ${libs})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# With clang, much of a test program's compile time goes to GoogleTest's headers, the standard
# library's and, in the IDE's and the designer's tests, Qt's: they are parsed once into a
# precompiled header that every test program reuses, one with Qt's widgets for the programs that
# link Qt, one without. Each is made by a test program of its own (an empty one), so that its
# compile options are those of the programs that reuse it. GCC loads a precompiled header whole
# (over 100 MB here), which takes about as long as parsing the headers: its builds parse them.
# Called once every test program is defined.
function(vel_share_test_headers)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  set(common <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <filesystem> <fstream>
             <functional> <map> <memory> <optional> <set> <sstream> <string> <vector>)
  set(widgets <QApplication> <QCoreApplication> <QAction> <QComboBox> <QKeyEvent> <QLabel>
              <QLineEdit> <QPushButton> <QCheckBox> <QTreeWidget> <QDockWidget> <QTimer>
              <QImage> <QMainWindow>)
  set(stub ${CMAKE_BINARY_DIR}/vel_test_headers.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "")
  endif()
  foreach(owner vel_test_headers vel_test_headers_qt)
    add_executable(${owner} EXCLUDE_FROM_ALL ${stub})
    vel_test_compile_settings(${owner})
  endforeach()
  target_precompile_headers(vel_test_headers PRIVATE ${common})
  # Qt's include folders and the definitions every program that links Qt has (those of QtCore).
  find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets)
  target_link_libraries(vel_test_headers_qt PRIVATE Qt6::Core)
  foreach(module Gui Widgets)
    target_include_directories(vel_test_headers_qt SYSTEM PRIVATE
      $<TARGET_PROPERTY:Qt6::${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_precompile_headers(vel_test_headers_qt PRIVATE ${common} ${widgets})
  get_property(programs GLOBAL PROPERTY VEL_TEST_PROGRAMS)
  foreach(program IN LISTS programs)
    vel_links_qt(qt ${program})
    if(qt)
      target_precompile_headers(${program} REUSE_FROM vel_test_headers_qt)
    else()
      target_precompile_headers(${program} REUSE_FROM vel_test_headers)
    endif()
  endforeach()
endfunction()
