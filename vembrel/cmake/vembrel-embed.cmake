# vembrel_embed(): included, this file defines the function; run by it at
# build time as a script, it writes the array of one file.
#
#   vembrel_embed(<target> <symbol> <file> [CONST] [ALIGN <n>] [INCBIN]
#                 [HEADER_SCOPE PUBLIC|PRIVATE|INTERFACE]
#                 [HEADER_INSTALL_DESTINATION <dir>] [DEPENDS <item>...])
#
# compiles the bytes of <file> into <target> as `unsigned char <symbol>[]`
# (`const unsigned char` with CONST), aligned to <n> bytes with ALIGN, with
# their number in `const size_t <symbol>_size`, both declared in the header
# <symbol>.h on the include path of the target (PRIVATE, the default), of
# its users (INTERFACE) or of both (PUBLIC). The bytes are a C array that
# vembrel writes, or with INCBIN taken in by the assembler's .incbin, which
# costs the compiler next to nothing. HEADER_INSTALL_DESTINATION installs
# the header into <dir> and puts <dir> on the include path of the
# installed target's users. DEPENDS names the targets or files that make
# <file>, when it is generated. The function needs the target
# vembrel::vembrel.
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
# with CONST), incbin, install_destination (empty without
# HEADER_INSTALL_DESTINATION) and depends.
macro(_vembrel_embed_arguments)
  cmake_parse_arguments(PARSE_ARGV 3 arg "CONST;INCBIN"
    "ALIGN;HEADER_SCOPE;HEADER_INSTALL_DESTINATION" "DEPENDS")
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
  set(install_destination "")
  if(DEFINED arg_HEADER_INSTALL_DESTINATION)
    if(scope STREQUAL "PRIVATE")
      message(FATAL_ERROR "vembrel_embed: HEADER_INSTALL_DESTINATION is for a header that "
        "the target's users include: give HEADER_SCOPE PUBLIC or INTERFACE")
    endif()
    if(IS_ABSOLUTE "${arg_HEADER_INSTALL_DESTINATION}")
      message(FATAL_ERROR "vembrel_embed: HEADER_INSTALL_DESTINATION is relative to the "
        "install prefix, not \"${arg_HEADER_INSTALL_DESTINATION}\"")
    endif()
    set(install_destination "${arg_HEADER_INSTALL_DESTINATION}")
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
  set(incbin ${arg_INCBIN})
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

# Sets out to text for a C comment: nothing in a path can end the comment,
# open one within it (which -Wcomment reports) or break its line.
function(_vembrel_comment_text out text)
  string(REPLACE "/*" "/ *" text "${text}")
  string(REPLACE "*/" "* /" text "${text}")
  string(REGEX REPLACE "[\r\n]" " " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Sets out to text escaped for a C string literal: backslashes, quotes and
# line ends, and question marks, which a trigraph of C before C23 would
# make into a backslash.
function(_vembrel_c_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "?" "\\?" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\r" "\\r" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Stops with the reason where the compiler of language cannot take the
# bytes in with .incbin: the source hands the assembler GNU directives for
# ELF objects.
function(_vembrel_embed_check_incbin language)
  set(compiler "${CMAKE_${language}_COMPILER_ID}")
  if(CMAKE_${language}_COMPILER_FRONTEND_VARIANT STREQUAL "MSVC")
    string(APPEND compiler " with the options of MSVC")
  endif()
  if(NOT compiler MATCHES "^(GNU|Clang)$")
    message(FATAL_ERROR "vembrel_embed: INCBIN needs gcc or clang, which hand a source's "
      "assembler statements to an assembler that reads .incbin; the ${language} compiler "
      "here is ${compiler}. Leave out INCBIN to compile the bytes as a C array.")
  endif()
  if(NOT CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
    message(FATAL_ERROR "vembrel_embed: INCBIN writes the sections of ELF objects, and "
      "the target here takes \"${CMAKE_EXECUTABLE_FORMAT}\" executables. "
      "Leave out INCBIN to compile the bytes as a C array.")
  endif()
endfunction()

function(vembrel_embed target symbol file)
  _vembrel_embed_arguments()
  # The rule that generates a source only serves targets of its directory.
  get_target_property(target_dir ${target} SOURCE_DIR)
  if(NOT target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    message(FATAL_ERROR "vembrel_embed: call it in ${target_dir}, where ${target} is made")
  endif()
  get_filename_component(file "${file}" ABSOLUTE)
  # Neither generator has a way to write a line feed into a rule, and Ninja
  # none for a carriage return; the build would fail in their parsers.
  if((CMAKE_GENERATOR MATCHES "Makefiles" AND file MATCHES "\n")
      OR (CMAKE_GENERATOR MATCHES "Ninja" AND file MATCHES "[\r\n]"))
    message(FATAL_ERROR "vembrel_embed: ${CMAKE_GENERATOR} cannot name a file whose path "
      "holds a line break: ${file}")
  endif()
  _vembrel_embed_record(${target} ${symbol} "${file}")

  # The languages of the calling directory: one that another project
  # enables in its own directory (as the tree of vembrel enables C) leaves
  # this one without its compiler.
  if(CMAKE_C_COMPILER_LOADED)
    set(language C)
    set(extension c)
    set(align_keyword _Alignas)
  elseif(CMAKE_CXX_COMPILER_LOADED)
    set(language CXX)
    set(extension cpp)
    set(align_keyword alignas)
  else()
    message(FATAL_ERROR "vembrel_embed: the project enables neither C nor CXX")
  endif()
  if(incbin)
    _vembrel_embed_check_incbin(${language})
  endif()

  set(dir "${CMAKE_CURRENT_BINARY_DIR}/vembrel_embed/${target}")
  set(header "${dir}/${symbol}.h")
  set(source "${dir}/${symbol}.${extension}")
  # Made at build time from the file: the array, or with INCBIN a stamp
  # that tells the build when to assemble the file again.
  set(made_of_file "${dir}/${symbol}.inc")
  if(incbin)
    set(made_of_file "${dir}/${symbol}.stamp")
  endif()
  _vembrel_comment_text(file_comment "${file}")

  # The header and the source are written now and do not change with the
  # file, so that editing it recompiles the bytes alone.
  file(CONFIGURE OUTPUT "${header}" CONTENT [[
/* Generated by vembrel_embed() for ${file_comment}; do not edit. */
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
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
  if(incbin)
    _vembrel_embed_incbin_source()
    set(make_command "${CMAKE_COMMAND}" -E touch "${made_of_file}")
    set(program "")
  else()
    _vembrel_embed_array_source()
    set(program "$<TARGET_FILE:vembrel::vembrel>")
    set(make_command "${CMAKE_COMMAND}" "-DVEMBREL=${program}" "-DSYMBOL=${symbol}"
      "-DINPUT=${file}" "-DOUTPUT=${made_of_file}" -P "${script}")
  endif()

  add_custom_command(OUTPUT "${made_of_file}"
    COMMAND ${make_command}
    DEPENDS "${file}" ${program} "${script}" ${depends}
    COMMENT "Embedding ${file} as ${symbol}"
    VERBATIM)
  # A unity build would fold the source into one with the target's others,
  # which neither the stamp's dependency nor the rebuild of the bytes alone
  # would then reach.
  set_source_files_properties("${source}" PROPERTIES OBJECT_DEPENDS "${made_of_file}"
    SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE "${source}" "${made_of_file}")
  # The build tree's header is not for an installed or exported target;
  # one installed with it is.
  target_include_directories(${target} ${scope} "$<BUILD_INTERFACE:${dir}>")
  if(install_destination)
    target_include_directories(${target} ${scope} "$<INSTALL_INTERFACE:${install_destination}>")
    install(FILES "${header}" DESTINATION "${install_destination}")
  endif()
endfunction()

# Writes the source of vembrel_embed() that includes the array of the file,
# made at build time.
macro(_vembrel_embed_array_source)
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
  file(CONFIGURE OUTPUT "${source}" CONTENT [[
/* Generated by vembrel_embed(): the bytes of ${file_comment}. */
#include "${symbol}.h"

${qualifiers}
#include "${symbol}.inc"
]])
endmacro()

# Writes the source of vembrel_embed() whose assembler statements take the
# bytes of the file in with .incbin: the symbols in a section of their own
# (so that the linker's --gc-sections can drop them), with their ELF type
# and size for debuggers and linkers, and with the prefix that the target
# gives C's names, if any. (ccache, seeing .incbin, compiles it every
# time rather than take an object of other bytes from its cache.)
macro(_vembrel_embed_incbin_source)
  set(section ".data.${symbol},\\\"aw\\\"")
  if(constant)
    set(section ".rodata.${symbol},\\\"a\\\"")
  endif()
  set(align_directive "")
  if(alignment)
    set(align_directive "\n  \"\\t.balign ${alignment}\\n\"")
  endif()
  # The path is a string of the assembler's, itself in a C string.
  string(REPLACE "\\" "\\\\" assembler_path "${file}")
  string(REPLACE "\"" "\\\"" assembler_path "${assembler_path}")
  string(REPLACE "\n" "\\n" assembler_path "${assembler_path}")
  _vembrel_c_string(assembler_path "${assembler_path}")
  file(CONFIGURE OUTPUT "${source}" CONTENT [[
/* Generated by vembrel_embed(): the bytes of ${file_comment},
   taken in by the assembler. */
#include "${symbol}.h"

#if !defined(__ELF__)
#error "these assembler statements make ELF objects"
#endif
#if __SIZEOF_SIZE_T__ == 8
#define VEMBREL_EMBED_SIZE_T ".quad"
#elif __SIZEOF_SIZE_T__ == 4
#define VEMBREL_EMBED_SIZE_T ".long"
#else
#error "size_t is neither 4 nor 8 bytes"
#endif
#define VEMBREL_EMBED_TEXT_OF(text) #text
#define VEMBREL_EMBED_TEXT(macro) VEMBREL_EMBED_TEXT_OF(macro)
#define VEMBREL_EMBED_NAME(name) VEMBREL_EMBED_TEXT(__USER_LABEL_PREFIX__) #name

__asm__(
  "\t.pushsection ${section},%progbits\n"${align_directive}
  "\t.globl " VEMBREL_EMBED_NAME(${symbol}) "\n"
  "\t.type " VEMBREL_EMBED_NAME(${symbol}) ", %object\n"
  VEMBREL_EMBED_NAME(${symbol}) ":\n"
  "\t.incbin \"${assembler_path}\"\n"
  ".Lvembrel_embed_end_${symbol}:\n"
  "\t.size " VEMBREL_EMBED_NAME(${symbol}) ", .Lvembrel_embed_end_${symbol} - "
    VEMBREL_EMBED_NAME(${symbol}) "\n"
  "\t.popsection\n"
  "\t.pushsection .rodata.${symbol}_size,\"a\",%progbits\n"
  "\t.balign " VEMBREL_EMBED_TEXT(__SIZEOF_SIZE_T__) "\n"
  "\t.globl " VEMBREL_EMBED_NAME(${symbol}_size) "\n"
  "\t.type " VEMBREL_EMBED_NAME(${symbol}_size) ", %object\n"
  VEMBREL_EMBED_NAME(${symbol}_size) ":\n"
  "\t" VEMBREL_EMBED_SIZE_T " .Lvembrel_embed_end_${symbol} - " VEMBREL_EMBED_NAME(${symbol}) "\n"
  "\t.size " VEMBREL_EMBED_NAME(${symbol}_size) ", " VEMBREL_EMBED_TEXT(__SIZEOF_SIZE_T__) "\n"
  "\t.popsection\n");
]])
endmacro()
