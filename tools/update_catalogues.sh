#!/usr/bin/env bash
# Brings the program's message catalogues (app/locale/<code>.po) up to date with the
# sources: every string literal with Cyrillic letters is a text the user may see
# (the program's texts are Russian and pass through the translation), so all of them
# are collected by xgettext and merged into each catalogue by msgmerge. With no
# arguments every catalogue there is brought up to date; a code names a catalogue. Translations
# already made are kept; new texts come in untranslated and show in Russian until
# someone translates them. Run from anywhere; needs the gettext tools.
set -euo pipefail
export LC_ALL=C.UTF-8

root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$root"
find app boxes fastenerlib widgets services settings view3d furniture kernel3d persistence draft2d draftcmds projects editors3d pricebase drawings \
     platform geometry \( -name '*.cpp' -o -name '*.h' \) -not -path '*/tests/*' | sort > "$work/sources"
xgettext --from-code=UTF-8 --language=C++ --extract-all --no-location --sort-output \
  --package-name=kandrivel --msgid-bugs-address= -o "$work/all.pot" -f "$work/sources" 2> "$work/xgettext.log" || {
  cat "$work/xgettext.log" >&2
  exit 1
}
# Literals of bytes that are no text (a zero, a byte order mark) come out as second
# headers: only the first entry with an empty identifier, the header, stays.
awk 'BEGIN { RS = ""; ORS = "\n\n" } NR == 1 || !/^(#[^\n]*\n)*msgid ""\nmsgstr ""$/' "$work/all.pot" > "$work/unique.pot"
# A few of the program's texts are English in the sources (some as the original shows
# them, the readers' reasons for a damaged file, zlib's words for damaged data); they
# pass through the translation too and are listed in tools/english_texts.txt.
english="^($(sed -e 's/[][\\.*^$(){}?+|/]/\\&/g' tools/english_texts.txt | paste -sd '|'))$"
msggrep --msgid -E -e '[А-Яа-яЁё]' -e "$english" "$work/unique.pot" -o "$work/kandrivel.pot"

languages=("$@")
if [[ ${#languages[@]} -eq 0 ]]; then
  for po in app/locale/*.po; do
    languages+=("$(basename "$po" .po)")
  done
fi
for lang in "${languages[@]}"; do
  po="app/locale/$lang.po"
  if [[ ! -f "$po" ]]; then
    msginit --no-translator --locale="$lang.UTF-8" -i "$work/kandrivel.pot" -o "$po"
  else
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --sort-output "$po" "$work/kandrivel.pot"
  fi
  msgattrib --no-obsolete -o "$po" "$po"
  echo "$po: $(msgattrib --translated "$po" | grep -c '^msgid' || true) translated," \
       "$(msgattrib --untranslated "$po" | grep -c '^msgid' || true) untranslated"
done
