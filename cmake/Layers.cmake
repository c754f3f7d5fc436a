# Folder libraries and the one-way dependency rule between them.
#
# vel_folder(<target> <folder> [DEPS <targets>...] [TEST_LIBS <targets>...] [TEST_LABEL <label>])
# makes a static library of the folder's sources and a test program of its tests/ folder. The
# library links only DEPS; the tests may also link TEST_LIBS (fixtures that drive the code from
# above) and carry TEST_LABEL. vel_check_layers() then makes including a header of a folder that is not below in the
# order a build error.

function(vel_folder target folder)
  cmake_parse_arguments(F "" "TEST_LABEL" "DEPS;TEST_LIBS" ${ARGN})
  vel_library(${target} ${CMAKE_SOURCE_DIR}/${folder})
  if(F_DEPS)
    target_link_libraries(${target} PUBLIC ${F_DEPS})
  endif()
  vel_add_tests(${target}_tests ${CMAKE_SOURCE_DIR}/${folder} ${target} ${F_TEST_LIBS} LABEL "${F_TEST_LABEL}")
  set_property(GLOBAL APPEND PROPERTY VEL_LAYER_TARGETS ${target})
  set_property(GLOBAL PROPERTY VEL_LAYER_${target}_FOLDER ${folder})
  set_property(GLOBAL PROPERTY VEL_LAYER_${target}_DEPS "${F_DEPS}")
  set_property(GLOBAL PROPERTY VEL_LAYER_${target}_TEST_LIBS "${F_TEST_LIBS}")
endfunction()

# The folders of `targets` and of everything they depend on.
function(vel_layer_closure out)
  set(todo ${ARGN})
  set(seen)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_property(folder GLOBAL PROPERTY VEL_LAYER_${t}_FOLDER)
    if(NOT folder)
      # An interface target that gathers folder libraries.
      if(TARGET ${t})
        get_target_property(members ${t} INTERFACE_LINK_LIBRARIES)
        if(members)
          list(APPEND todo ${members})
        endif()
      endif()
      continue()
    endif()
    get_property(deps GLOBAL PROPERTY VEL_LAYER_${t}_DEPS)
    list(APPEND todo ${deps})
  endwhile()
  set(folders)
  foreach(t IN LISTS seen)
    get_property(folder GLOBAL PROPERTY VEL_LAYER_${t}_FOLDER)
    if(folder)
      list(APPEND folders ${folder})
    endif()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Writes the allowed folders of every folder and adds a build step that checks every include.
function(vel_check_layers)
  get_property(targets GLOBAL PROPERTY VEL_LAYER_TARGETS)
  set(rules "")
  set(sources)
  foreach(t IN LISTS targets)
    get_property(folder GLOBAL PROPERTY VEL_LAYER_${t}_FOLDER)
    get_property(testLibs GLOBAL PROPERTY VEL_LAYER_${t}_TEST_LIBS)
    vel_layer_closure(allowed ${t})
    vel_layer_closure(testAllowed ${t} ${testLibs})
    string(REPLACE ";" "," allowed "${allowed}")
    string(REPLACE ";" "," testAllowed "${testAllowed}")
    string(APPEND rules "${folder}|${allowed}|${testAllowed}\n")
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND sources ${found})
  endforeach()
  set(rulesFile ${CMAKE_BINARY_DIR}/layers.txt)
  file(WRITE ${rulesFile} "${rules}")
  set(stamp ${CMAKE_BINARY_DIR}/layers.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DRULES=${rulesFile} -DROOT=${CMAKE_SOURCE_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${rulesFile} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    COMMENT "Checking that every folder includes only the folders below it"
    VERBATIM)
  add_custom_target(layers ALL DEPENDS ${stamp})
  foreach(t IN LISTS targets)
    add_dependencies(${t} layers)
  endforeach()
endfunction()
