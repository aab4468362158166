#!/usr/bin/env bash
# The texts that the programs print or read, quoted in their manual pages,
# come out of the formatter exactly: a stray macro name, a missing escape or a
# typographic quote would change them. The footer carries the version of
# the page's program, under groff and mandoc alike.
#   man-page-texts.sh PAGE VERSION
set -u
source "$(dirname "$0")/../support/testlib.sh"
page=$1 version=$2
name=$(basename "$page")

# page <TAB> text that its formatted form must contain, with @VERSION@ for
# the version
expected=$(grep -P "^\Q$name\E\t" <<'EOF_TABLE' | cut -f2-
setup.8	ERROR - You must be root to run setup.
setup.8	ERROR - No tool descriptions found in /etc/quarvel.d or /usr/share/quarvel/quarvel.d.
setup.8	ERROR - Standard input is not a terminal.
setup.8	ERROR - Standard output is not a terminal.
setup.8	ERROR - No terminal type is set in TERM.
setup.8	ERROR - Unknown terminal type TYPE.
setup.8	ERROR - The terminal type TYPE cannot show the menu.
setup.8	ERROR - Cannot set up the screen.
setup.8	ERROR - setup is in the background, where it cannot stop.
setup.8	ERROR - The terminal type TYPE is refused: it holds "/",
setup.8	which would lead out of the directories of terminal descriptions.
setup.8	the directory PATH has the mode MODE, which lets group or others write it.
setup.8	Cannot run the tool: REASON
setup.8	Choose a Tool
setup.8	Run Tool
setup.8	Quit
setup.8	/usr/share/locale/LL/LC_MESSAGES/setup.mo
setup.8	SEE ALSO quarvel-check(1), sh(1), stty(1), quarvel.d(5), terminfo(5), locale(7)
quarvel.d.5	SEE ALSO dh_quarvel(1), msgfmt(1), pkg-config(1), quarvel-check(1), xgettext(1), access(2), bindtextdomain(3), dcgettext(3), setup(8)
quarvel.d.5	Enhances: quarvel-setup
quarvel.d.5	Build-Depends: debhelper-compat (= 13), dh-sequence-quarvel
quarvel.d.5	pkg-config --variable=quarveldir quarvel
quarvel.d.5	%quarvel_check
quarvel.d.5	/etc/quarvel.d
quarvel.d.5	/usr/share/quarvel/quarvel.d
quarvel.d.5	.rpmorig
quarvel.d.5	.rpmsave
quarvel.d.5	.rpmnew
quarvel.d.5	.dpkg-old
quarvel.d.5	.dpkg-dist
quarvel.d.5	.ucf-new
quarvel.d.5	/usr/share/locale/LL/LC_MESSAGES/DOMAIN.mo
quarvel.d.5	/usr/sbin/mytool||Network settings|||mytool|# a comment
quarvel.d.5	sed 's/[#\r].*//' mytool | awk -F'[|]+' -v date="$(date -u '+%Y-%m-%d %H:%M+0000')" '
quarvel.d.5	msginit --no-translator -l de -i mytool.pot -o de.po
quarvel.d.5	install -m 0644 /usr/share/doc/quarvel-setup/examples/quarvel.d/* \
quarvel.d.5	printf "msgid \"%s\"\nmsgstr \"\"\n\n", $i
quarvel-check.1	quarvel-check [--locale=NAME | --locale=LL[,LL ...] | --locale=all] [--root=DIR] [--strict]
quarvel-check.1	quarvel-check (quarvel) @VERSION@
quarvel-check.1	FILE:LINE:COLUMN:
quarvel-check.1	quarvel-check --root=debian/mytool --with-installed /usr/share/quarvel/quarvel.d/mytool
quarvel-check.1	/etc/quarvel.d/local~: passed over: the name contains "~"
quarvel-check.1	SEE ALSO dh_quarvel(1), gettext(3), quarvel.d(5), setup(8)
vembrel.1	vembrel [OPTIONS] SYMBOL-NAME
vembrel.1	Try ``vembrel --help'' for more information.
vembrel.1	/* THIS CHUNK OF BYTES IS AUTOMATICALLY GENERATED */ unsigned char SYMBOL-NAME[] = {
vembrel.1	0x48, 0x69, 0x21 };
vembrel.1	0x%02x
vembrel.1	6N + 76
vembrel.1	vembrel (ZUNTAR) @VERSION@
vembrel.1	logo.inc: logo.png ; vembrel logo < logo.png > $@.tmp && mv $@.tmp $@
vembrel.1	pkg-config --variable=vembrel vembrel
vembrel.1	vembrel = find_program('vembrel', native: true, required: false)
vembrel.1	unsigned char logo[102] = "\211PNG...";
vembrel.1	ld -r -b binary -z noexecstack -o logo.o logo.png
vembrel.1	.section .note.GNU-stack, "", %progbits
vembrel.1	#embed "logo.png"
vembrel.1	vembrel_embed(<target> <symbol> <file> [CONST] [ALIGN <n>]
vembrel.1	/usr/bin/vembrel (ZUNTAR) @VERSION@
vembrel.1	-Dbuild.pkg_config_path=/opt/vembrel/share/pkgconfig build
vembrel.1	extern unsigned char <symbol>[]; extern const size_t <symbol>_size;
vembrel.1	vembrel: write error: REASON
vembrel.1	vembrel: read error: REASON
vembrel.1	vembrel: input file is output file
EOF_TABLE
)
[ -n "$expected" ] || fail_now "no texts listed for $name"
expected=${expected//@VERSION@/$version}

# Formatted as man(1) shows it, on lines long enough not to break; runs of
# white space count as one blank.
squeeze() { tr -s ' \t\n' '   '; }
formatted=$(LC_ALL=C.UTF-8 groff -Tutf8 -mandoc -rLL=500n "$page" 2>&1 | col -bx | squeeze)

while IFS= read -r text; do
  want=$(printf '%s' "$text" | squeeze)
  case $formatted in
    *"$want"*) ;;
    *) fail "$name does not show: $want" ;;
  esac
done <<<"$expected"

# The footer, the last line of the page: the system and the version at
# either end, the date of the page between them.
footer_under() { # FORMATTER
  case $1 in
    groff) groff -Tutf8 -mandoc "$page" ;;
    mandoc) mandoc -Tutf8 "$page" ;;
  esac 2>&1 | col -bx | grep -v '^ *$' | tail -n 1 | tr -s ' '
}
for formatter in groff mandoc; do
  footer=$(LC_ALL=C.UTF-8 footer_under "$formatter")
  system=${footer%% *}
  case $footer in
    "$system $version "?*" $system $version") ;;
    *) fail "$name: the footer under $formatter is not \"SYSTEM $version DATE SYSTEM $version\": $footer" ;;
  esac
done
