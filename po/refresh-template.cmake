# Puts a fresh extraction in place of the template when its texts changed.
#
#   cmake -DFRESH=<extracted.pot> -DTEMPLATE=<setup.pot> -P refresh-template.cmake
#
# The two are compared without their creation dates: a template whose texts
# did not change stays untouched.
set(changed TRUE)
if(EXISTS "${TEMPLATE}")
  file(READ "${FRESH}" fresh)
  file(READ "${TEMPLATE}" template)
  set(date_line "\"POT-Creation-Date: [^\n]*\n")
  string(REGEX REPLACE "${date_line}" "" fresh "${fresh}")
  string(REGEX REPLACE "${date_line}" "" template "${template}")
  if(fresh STREQUAL template)
    set(changed FALSE)
  endif()
endif()
if(changed)
  file(COPY_FILE "${FRESH}" "${TEMPLATE}")
  message(STATUS "Updated ${TEMPLATE}")
else()
  message(STATUS "${TEMPLATE} is up to date")
endif()
file(REMOVE "${FRESH}")
