# Joins the word forms of a dictionary and a list of words kept in the
# sources into the one list the lexicon compiler reads.
#
#   cmake -DWORDS=dir/en_US.words -DEXTRA=abbreviations.txt -DOUT=dir/en_US.lexicon.words
#         -P word_lists.cmake
#
# WORDS is copied as it stands; EXTRA's lines that start with '#' (its
# comments) and its empty lines are left out. OUT appears only when whole.
foreach(required IN ITEMS WORDS EXTRA OUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "word_lists.cmake needs -D${required}=...")
  endif()
endforeach()
file(READ ${WORDS} words)
if(NOT words STREQUAL "" AND NOT words MATCHES "\n$")
  string(APPEND words "\n")
endif()
file(STRINGS ${EXTRA} extra ENCODING UTF-8)
foreach(line IN LISTS extra)
  if(NOT line STREQUAL "" AND NOT line MATCHES "^#")
    string(APPEND words "${line}\n")
  endif()
endforeach()
file(WRITE ${OUT}.partial "${words}")
file(RENAME ${OUT}.partial ${OUT})
