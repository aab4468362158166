#!/usr/bin/env bash
# Names in English the languages of po/LINGUAS, in its order, as the package
# descriptions list them: "German, Spanish and French". Each name is the
# Language-Team of the language's catalogue.
#   language-names.sh PO_DIR
set -euo pipefail
po_dir=${1:?usage: language-names.sh PO_DIR}
read -ra linguas <<<"$(sed 's/#.*//' "$po_dir/LINGUAS" | tr '\n' ' ')"
names=()
for lang in "${linguas[@]}"; do
  name=$(sed -n 's/^"Language-Team: \([^<\\]*[^<\\ ]\).*/\1/p' "$po_dir/$lang.po")
  [ -n "$name" ] || { echo "language-names.sh: $po_dir/$lang.po names no Language-Team" >&2; exit 1; }
  names+=("$name")
done
[ ${#names[@]} -gt 0 ] || { echo "language-names.sh: $po_dir/LINGUAS lists no language" >&2; exit 1; }
last=${names[-1]}
unset 'names[-1]'
if [ ${#names[@]} -gt 0 ]; then
  list=$(printf '%s, ' "${names[@]}")
  printf '%s and %s\n' "${list%, }" "$last"
else
  printf '%s\n' "$last"
fi
