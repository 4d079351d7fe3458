#!/bin/sh
# Writes the stand-in sounds and English voice lines into the build's datafiles folder.
#   make_voice.sh OUT_DIR LIST...
# A list named *.voice holds "name<TAB>words" lines, spoken into OUT_DIR/en/name.ogg.
# A list named *.sounds holds "path<TAB>sox effects" lines, synthesised into OUT_DIR/path.
# Lines starting with # and blank lines are skipped. Voices fall back to a tone when
# espeak-ng is missing, so a build without it still has every file.
set -eu
out=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
tab=$(printf '\t')

speak() {  # name words
  dest="$out/en/$1.ogg"
  mkdir -p "$(dirname "$dest")"
  if command -v espeak-ng >/dev/null 2>&1 &&
     espeak-ng -v en -s 150 -w "$tmp/line.wav" -- "$2" 2>/dev/null; then
    sox -q "$tmp/line.wav" -r 44100 -c 1 "$dest"
  else
    sox -q -n -r 44100 -c 1 "$dest" synth 1.0 sine 440 fade 0 1.0 0.1
  fi
}

synth() {  # path effects
  dest="$out/$1"
  mkdir -p "$(dirname "$dest")"
  # The effects are a word list by design: they are sox arguments.
  # shellcheck disable=SC2086
  sox -q -n -r 44100 -c 1 "$dest" $2
}

for list in "$@"; do
  case "$list" in
    *.voice) kind=voice ;;
    *.sounds) kind=sounds ;;
    *) echo "make_voice: unknown list kind: $list" >&2; exit 1 ;;
  esac
  while IFS="$tab" read -r key value || [ -n "$key" ]; do
    case "$key" in ''|'#'*) continue ;; esac
    if [ "$kind" = voice ]; then speak "$key" "$value"; else synth "$key" "$value"; fi
  done < "$list"
done
