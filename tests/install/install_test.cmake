# Installs the build tree into a scratch prefix, then configures, builds and
# runs tests/install/consumer against it.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... [-DBUILD_TYPE=...]
#         [-DEXTRA_FLAGS="-fsanitize=..."] -P install_test.cmake
#
# EXTRA_FLAGS are given to the consumer's compiler and linker: an engine built
# with sanitizers needs them in the program that links it.
foreach(required IN ITEMS BUILD_DIR SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "install_test.cmake needs -D${required}=...")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nfailed (${status}):\n${out}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(consumer ${WORK_DIR}/consumer)
file(REMOVE_RECURSE ${WORK_DIR})

# Everything but the Enchant provider, whose install links it into Enchant's
# own directory outside the prefix (tests/enchant does that with care).
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component Unspecified)
foreach(installed IN ITEMS lib/libtalv.a lib/libtalv.so include/tirvak/talv.h
                          lib/pkgconfig/tirvak.pc lib/cmake/tirvak/tirvakConfig.cmake
                          share/tirvak/en_US1.CLX share/tirvak/en_US.TLX
                          share/tirvak/en_GB1.CLX share/tirvak/en_GB.TLX)
  if(NOT EXISTS ${prefix}/${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
endforeach()

if(NOT BUILD_TYPE)
  set(BUILD_TYPE Release)
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/install/consumer -B ${consumer}
    -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_PREFIX_PATH=${prefix}
    "-DCMAKE_C_FLAGS=${EXTRA_FLAGS}" "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${EXTRA_FLAGS}")
run(${CMAKE_COMMAND} --build ${consumer})
foreach(program IN ITEMS with_static with_shared with_pkg_config)
  run(${consumer}/${program})
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
