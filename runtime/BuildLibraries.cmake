# Copies the run-time library sources SOURCES (units and their include files) to OUT and
# compiles them there with TALLIX for DEVICE, as libraries for every device of its family.
# Fails when one of them does not compile.

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(names)
foreach(source IN LISTS SOURCES)
  get_filename_component(name ${source} NAME)
  file(COPY_FILE ${source} ${OUT}/${name})
  if(name MATCHES "\\.vrsc$")
    list(APPEND names ${name})
  endif()
endforeach()
list(REMOVE_DUPLICATES names)

# A program that uses nothing, linked with every unit as a library: loading the device's system
# libraries and the units compiles them (a unit a later one uses is compiled on the way).
set(scratch ${OUT}/.build)
file(MAKE_DIRECTORY ${scratch})
file(WRITE ${scratch}/RuntimeBuild.vrsc "program RuntimeBuild;\nbegin\nend.\n")
set(libraries)
foreach(name IN LISTS names)
  get_filename_component(bare ${name} NAME_WE)
  list(APPEND libraries ${bare}.vlb)
endforeach()
execute_process(COMMAND ${TALLIX} -P${DEVICE} -FO8 -ANL -SP${scratch}/ RuntimeBuild.vrsc ${libraries}
  WORKING_DIRECTORY ${scratch} OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE ${scratch})

foreach(name IN LISTS names)
  string(FIND "${output}" "${OUT}/${name}\tCompiled Successfully" at)
  if(at LESS 0)
    string(FIND "${output}" "\t${name}\tHint: Unit \"${name}\" has been recompiled" at)
  endif()
  get_filename_component(bare ${name} NAME_WE)
  if(at LESS 0 OR NOT EXISTS ${OUT}/${bare}.vlb)
    message(FATAL_ERROR "${name} did not compile for ${DEVICE}:\n${output}")
  endif()
endforeach()
file(TOUCH ${OUT}/.stamp)
