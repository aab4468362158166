# vembrel_embed(): included, this file defines the function; run by it at
# build time as a script, it writes the array of one file.
#
#   vembrel_embed(<target> <symbol> <file> [CONST] [ALIGN <n>]
#                 [HEADER_SCOPE PUBLIC|PRIVATE|INTERFACE] [DEPENDS <item>...])
#
# compiles the bytes of <file> into <target> as `unsigned char <symbol>[]`
# (`const unsigned char` with CONST), aligned to <n> bytes with ALIGN, with
# their number in `const size_t <symbol>_size`, both declared in the header
# <symbol>.h on the include path of the target (PRIVATE, the default), of
# its users (INTERFACE) or of both (PUBLIC). DEPENDS names the targets or
# files that make <file>, when it is generated. The function needs the
# target vembrel::vembrel.
#
# As a script:
#   cmake -DVEMBREL=PROGRAM -DSYMBOL=NAME -DINPUT=FILE -DOUTPUT=FILE -P vembrel-embed.cmake
# writes to OUTPUT the array that vembrel makes of the bytes of INPUT under
# the name SYMBOL, and SYMBOL_size.

if(CMAKE_SCRIPT_MODE_FILE)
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
  return()
endif()

# Checks the arguments of vembrel_embed() and sets, in its scope, scope
# (PRIVATE by default), alignment (empty without ALIGN), constant ("const "
# with CONST) and depends.
macro(_vembrel_embed_arguments)
  cmake_parse_arguments(PARSE_ARGV 3 arg "CONST" "ALIGN;HEADER_SCOPE" "DEPENDS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vembrel_embed: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "vembrel_embed: there is no target ${target}")
  endif()
  if(NOT symbol MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "vembrel_embed: \"${symbol}\" is not a C identifier")
  endif()
  set(scope PRIVATE)
  if(DEFINED arg_HEADER_SCOPE)
    if(NOT arg_HEADER_SCOPE MATCHES "^(PUBLIC|PRIVATE|INTERFACE)$")
      message(FATAL_ERROR
        "vembrel_embed: HEADER_SCOPE is PUBLIC, PRIVATE or INTERFACE, not \"${arg_HEADER_SCOPE}\"")
    endif()
    set(scope ${arg_HEADER_SCOPE})
  endif()
  set(alignment "")
  if(DEFINED arg_ALIGN)
    # A power of two, as C and C++ ask of an alignment.
    set(low_bits 1)
    if(arg_ALIGN MATCHES "^[1-9][0-9]*$")
      math(EXPR low_bits "${arg_ALIGN} & (${arg_ALIGN} - 1)")
    endif()
    if(NOT low_bits EQUAL 0)
      message(FATAL_ERROR "vembrel_embed: ALIGN takes a power of two, not \"${arg_ALIGN}\"")
    endif()
    set(alignment ${arg_ALIGN})
  endif()
  set(constant "")
  if(arg_CONST)
    set(constant "const ")
  endif()
  set(depends ${arg_DEPENDS})
endmacro()

# Stops with a message of its own when target holds symbol already, and
# records it otherwise: a second rule for the same file would only give
# CMake's error from in here.
function(_vembrel_embed_record target symbol file)
  get_target_property(embedded ${target} VEMBREL_EMBEDDED)
  if(embedded)
    list(FIND embedded "${symbol}" index)
    if(NOT index EQUAL -1)
      math(EXPR index "${index} + 1")
      list(GET embedded ${index} earlier)
      message(FATAL_ERROR "vembrel_embed: ${target} holds ${symbol} already, "
        "made of ${earlier}; give ${file} another symbol")
    endif()
  endif()
  set_property(TARGET ${target} APPEND PROPERTY VEMBREL_EMBEDDED "${symbol}" "${file}")
endfunction()

function(vembrel_embed target symbol file)
  _vembrel_embed_arguments()
  # The rule that generates a source only serves targets of its directory.
  get_target_property(target_dir ${target} SOURCE_DIR)
  if(NOT target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    message(FATAL_ERROR "vembrel_embed: call it in ${target_dir}, where ${target} is made")
  endif()
  get_filename_component(file "${file}" ABSOLUTE)
  _vembrel_embed_record(${target} ${symbol} "${file}")

  # The languages of the calling directory: one that another project
  # enables in its own directory (as the tree of vembrel enables C) leaves
  # this one without its compiler.
  if(CMAKE_C_COMPILER_LOADED)
    set(extension c)
    set(align_keyword _Alignas)
  elseif(CMAKE_CXX_COMPILER_LOADED)
    set(extension cpp)
    set(align_keyword alignas)
  else()
    message(FATAL_ERROR "vembrel_embed: the project enables neither C nor CXX")
  endif()

  set(dir "${CMAKE_CURRENT_BINARY_DIR}/vembrel_embed/${target}")
  set(header "${dir}/${symbol}.h")
  set(source "${dir}/${symbol}.${extension}")
  set(array "${dir}/${symbol}.inc")

  # The qualifiers stand before the included text, whose declaration line
  # begins with `unsigned char`; an alignment specifier goes first, where
  # C++ takes it as well as C.
  set(qualifiers "${constant}")
  if(alignment)
    set(qualifiers "${align_keyword}(${alignment}) ${constant}")
    if(extension STREQUAL "cpp")
      # Clang's -Weverything holds alignas against C++98, which this source
      # is never compiled as.
      set(qualifiers "#ifdef __clang__\n#pragma clang diagnostic ignored \"-Wc++98-compat\"\n#endif\n${qualifiers}")
    else()
      # Before C11, gcc and clang take _Alignas as an extension, which
      # -pedantic reports unless the declaration is marked as one.
      set(qualifiers "#ifdef __GNUC__\n__extension__\n#endif\n${qualifiers}")
    endif()
  endif()
  string(STRIP "${qualifiers}" qualifiers)

  # The header and the source around the array are written now and do not
  # change with the file, so that editing it recompiles the array alone.
  file(CONFIGURE OUTPUT "${header}" CONTENT [[
/* Generated by vembrel_embed() for ${file}; do not edit. */
#ifndef VEMBREL_EMBED_${symbol}_H
#define VEMBREL_EMBED_${symbol}_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

extern ${constant}unsigned char ${symbol}[];
extern const size_t ${symbol}_size;

#ifdef __cplusplus
}
#endif

#endif
]])
  file(CONFIGURE OUTPUT "${source}" CONTENT [[
/* Generated by vembrel_embed(): the bytes of ${file}. */
#include "${symbol}.h"

${qualifiers}
#include "${symbol}.inc"
]])

  set(script "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
  add_custom_command(OUTPUT "${array}"
    COMMAND "${CMAKE_COMMAND}" "-DVEMBREL=$<TARGET_FILE:vembrel::vembrel>"
      "-DSYMBOL=${symbol}" "-DINPUT=${file}" "-DOUTPUT=${array}" -P "${script}"
    DEPENDS "${file}" "$<TARGET_FILE:vembrel::vembrel>" "${script}" ${depends}
    COMMENT "Embedding ${file} as ${symbol}"
    VERBATIM)
  set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${array}")
  target_sources(${target} PRIVATE "${source}" "${array}")
  # The build tree's header is not for an installed or exported target.
  target_include_directories(${target} ${scope} "$<BUILD_INTERFACE:${dir}>")
endfunction()
