# The files of vembrel's example projects as vembrel(1) shows them, set as
# VEMBREL_EXAMPLE_LOGO_H, _LOGO_C, _MAKEFILE, _CMAKE and _MESON for the
# page's template: each the file's text, escaped for a literal display of
# mdoc, so that the page shows the examples as they are installed.
set(vembrel_example_dir ${CMAKE_CURRENT_LIST_DIR})

function(vembrel_example_as_mdoc variable file)
  set(path ${vembrel_example_dir}/${file})
  file(READ ${path} text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  # A line that begins with a dot or an apostrophe would be a request.
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
endfunction()

vembrel_example_as_mdoc(VEMBREL_EXAMPLE_LOGO_H make/logo.h)
vembrel_example_as_mdoc(VEMBREL_EXAMPLE_LOGO_C make/logo.c)
vembrel_example_as_mdoc(VEMBREL_EXAMPLE_MAKEFILE make/Makefile)
vembrel_example_as_mdoc(VEMBREL_EXAMPLE_CMAKE cmake/CMakeLists.txt)
vembrel_example_as_mdoc(VEMBREL_EXAMPLE_MESON meson/meson.build)
