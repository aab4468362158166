# Displays of a formatted manual page, as a reader copies them; sourced,
# never run.

# Prints the page as the reader sees it, plain characters with blanks for
# tabs, formatted by mandoc or groff (as man does).
#   formatted_page PAGE mandoc|groff
formatted_page() {
  case $2 in
    mandoc) mandoc -T ascii "$1" | col -bx ;;
    groff) LC_ALL=C.UTF-8 groff -Tutf8 -mandoc -rcR=1 "$1" | col -bx ;;
    *) echo "no such formatter: $2" >&2; return 1 ;;
  esac
}

# Prints the display of the formatted page FILE that holds a line starting
# with TEXT, without its indentation: the lines around that one that are
# blank or indented at least as far. Fails when no line starts so.
#   display_with TEXT FILE
display_with() {
  awk -v text="$1" '
    function indentation(line) { match(line, /^ */); return RLENGTH }
    { line[NR] = $0 }
    !found && index($0, text) == indentation($0) + 1 { found = NR }
    END {
      if (!found) exit 1
      depth = indentation(line[found])
      for (first = found; first > 1; first--)
        if (line[first - 1] != "" && indentation(line[first - 1]) < depth) break
      for (last = found; last < NR; last++)
        if (line[last + 1] != "" && indentation(line[last + 1]) < depth) break
      while (line[first] == "") first++
      while (line[last] == "") last--
      for (i = first; i <= last; i++) print substr(line[i], depth + 1)
    }' "$2"
}
