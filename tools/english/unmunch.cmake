# Lists every word form of a Hunspell dictionary with unmunch, one a line, in
# the dictionary's encoding. unmunch writes the forms to standard output and
# its progress to standard error, which is shown only when it fails.
#
#   cmake -DUNMUNCH=/usr/bin/unmunch -DSTEMS=dir/en_US -DOUT=dir/en_US.words -P unmunch.cmake
#
# reads STEMS.dic and STEMS.aff; OUT appears only when unmunch succeeded.
foreach(required IN ITEMS UNMUNCH STEMS OUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "unmunch.cmake needs -D${required}=...")
  endif()
endforeach()
execute_process(COMMAND ${UNMUNCH} ${STEMS}.dic ${STEMS}.aff
  OUTPUT_FILE ${OUT}.partial
  ERROR_VARIABLE progress
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUT}.partial)
  message(FATAL_ERROR "unmunch ${STEMS}.dic ${STEMS}.aff failed (${status}):\n${progress}")
endif()
file(RENAME ${OUT}.partial ${OUT})
