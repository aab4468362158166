#!/usr/bin/env bash
# The texts that the programs print or read, quoted in their manual pages,
# come out of the formatter exactly: a stray macro name, a missing escape or a
# typographic quote would change them.
#   man-page-texts.sh PAGE
set -u
page=$1
name=$(basename "$page")

# page <TAB> text that its formatted form must contain
expected=$(grep -P "^\Q$name\E\t" <<'EOF_TABLE' | cut -f2-
setup.8	ERROR - You must be root to run setup.
setup.8	ERROR - No tool descriptions found in /etc/quarvel.d or /usr/share/quarvel/quarvel.d.
setup.8	ERROR - Standard input is not a terminal.
setup.8	ERROR - Standard output is not a terminal.
setup.8	ERROR - No terminal type is set in TERM.
setup.8	ERROR - Unknown terminal type TYPE.
setup.8	ERROR - The terminal type TYPE cannot show the menu.
setup.8	ERROR - Cannot set up the screen.
setup.8	Cannot run the tool: REASON
setup.8	Choose a Tool
setup.8	Run Tool
setup.8	Quit
setup.8	/usr/share/locale/LL/LC_MESSAGES/setup.mo
quarvel.d.5	/etc/quarvel.d
quarvel.d.5	/usr/share/quarvel/quarvel.d
quarvel.d.5	.rpmorig
quarvel.d.5	.rpmsave
quarvel.d.5	.rpmnew
quarvel.d.5	/usr/share/locale/LL/LC_MESSAGES/DOMAIN.mo
quarvel.d.5	/usr/sbin/mytool||Network settings|||mytool|# a comment
quarvel.d.5	sed 's/[#\r].*//' mytool | awk -F'[|]+' '
quarvel.d.5	printf "msgid \"%s\"\nmsgstr \"\"\n\n", $i
vembrel.1	vembrel [OPTIONS] SYMBOL-NAME
vembrel.1	Try ``vembrel --help'' for more information.
vembrel.1	/* THIS CHUNK OF BYTES IS AUTOMATICALLY GENERATED */ unsigned char SYMBOL-NAME[] = {
vembrel.1	0x48, 0x69, 0x21 };
vembrel.1	0x%02x
vembrel.1	6N + 76
vembrel.1	vembrel (ZUNTAR) 1.99
vembrel.1	vembrel logo < $< > $@.tmp && mv $@.tmp $@
vembrel.1	printf 'extern unsigned char logo[];\n#define LOGO_SIZE %s\n' \
vembrel.1	vembrel_embed(<target> <symbol> <file>)
vembrel.1	extern unsigned char <symbol>[]; extern const size_t <symbol>_size;
vembrel.1	vembrel: write error: REASON
vembrel.1	vembrel: read error: REASON
EOF_TABLE
)
[ -n "$expected" ] || { echo "no texts listed for $name"; exit 1; }

# Formatted as man(1) shows it, on lines long enough not to break; runs of
# white space count as one blank.
squeeze() { tr -s ' \t\n' '   '; }
formatted=$(LC_ALL=C.UTF-8 groff -Tutf8 -mandoc -rLL=500n "$page" 2>&1 | col -bx | squeeze)

status=0
while IFS= read -r text; do
  want=$(printf '%s' "$text" | squeeze)
  case $formatted in
    *"$want"*) ;;
    *) printf '%s does not show: %s\n' "$name" "$want"; status=1 ;;
  esac
done <<<"$expected"
exit "$status"
