#!/bin/sh
# Writes the stand-in sounds into the build's datafiles folder.
#   make_voice.sh OUT_DIR LIST...
# A list named *.sounds holds "path<TAB>sox effects" lines, synthesised into OUT_DIR/path.
# Lines starting with # and blank lines are skipped. (Voice lists, *.voice, are spoken by
# speak_list.sh.)
set -eu
out=$1
shift
tab=$(printf '\t')

synth() {  # path effects
  dest="$out/$1"
  mkdir -p "$(dirname "$dest")"
  # The effects are a word list by design: they are sox arguments.
  # shellcheck disable=SC2086
  sox -q -n -r 44100 -c 1 "$dest" $2
}

for list in "$@"; do
  case "$list" in
    *.sounds) ;;
    *) echo "make_voice: not a sound list: $list" >&2; exit 1 ;;
  esac
  while IFS="$tab" read -r key value || [ -n "$key" ]; do
    case "$key" in ''|'#'*) continue ;; esac
    synth "$key" "$value"
  done < "$list"
done
