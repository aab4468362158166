# Run at build time by vembrel_embed(): writes to OUTPUT the array that
# vembrel makes of the bytes of INPUT under the name SYMBOL, and SYMBOL_size.
#
#   cmake -DVEMBREL=PROGRAM -DSYMBOL=NAME -DINPUT=FILE -DOUTPUT=FILE -P vembrel-embed.cmake

execute_process(COMMAND "${VEMBREL}" "${SYMBOL}"
  INPUT_FILE "${INPUT}"
  OUTPUT_FILE "${OUTPUT}.tmp"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.tmp")
  message(FATAL_ERROR "vembrel failed on ${INPUT}: ${status}")
endif()

# The size is taken from the array itself, so it always matches the bytes.
# An empty file gives no array text at all, yet the names must exist.
file(SIZE "${OUTPUT}.tmp" text_size)
if(text_size EQUAL 0)
  file(WRITE "${OUTPUT}.tmp" "unsigned char ${SYMBOL}[1] = {0};\nconst size_t ${SYMBOL}_size = 0;\n")
else()
  file(APPEND "${OUTPUT}.tmp" "const size_t ${SYMBOL}_size = sizeof ${SYMBOL};\n")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
