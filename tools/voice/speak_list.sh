#!/bin/sh
# Speaks one voice list into a folder of its own: OUT_DIR/<name>.ogg for every line.
#   speak_list.sh VOICE CACHE_DIR OUT_DIR LIST
# A list holds "name<TAB>words" lines; lines starting with # and blank lines are skipped.
# VOICE is an espeak-ng voice, or "-" where espeak-ng is missing (a tone stands in, so the
# game still has every file). Each line is spoken once into CACHE_DIR under a hash of
# everything that shapes its sound, so a list in which one text changed speaks that text
# alone; OUT_DIR holds links to the cached files and nothing else.
set -eu
voice=$1
cache=$2
out=$3
list=$4
# Part of every key: a change to how lines are spoken makes every line new.
recipe="speak-2 rate=150 peak=-1dB sox=44100/mono/vorbis-q0"
if [ "$voice" != - ]; then
  recipe="$recipe $(espeak-ng --version 2>/dev/null | head -n 1)"
fi

tmp=$(mktemp -d)
# Made beside OUT_DIR, so its links to the cache stay links when it takes OUT_DIR's place.
staging="$out.new"
trap 'rm -rf "$tmp" "$staging"' EXIT
rm -rf "$staging"
mkdir -p "$cache" "$staging"
tab=$(printf '\t')

speak() {  # dest words
  if [ "$voice" = - ]; then
    sox -q -n -r 44100 -c 1 -C 0 "$1" synth 1.0 sine 440 fade 0 1.0 0.1
    return
  fi
  if ! espeak-ng -v "$voice" -s 150 -w "$tmp/line.wav" -- "$2" 2>"$tmp/espeak.err"; then
    echo "speak_list: espeak-ng ($voice) failed in $list: $(cat "$tmp/espeak.err")" >&2
    return 1
  fi
  # Every line peaks at -1 dB, so voices of unlike loudness sound alike and none clips;
  # -G keeps the resampler from clipping after that.
  sox -q -G "$tmp/line.wav" -r 44100 -c 1 -C 0 "$1" gain -n -1
}

n=0
while IFS="$tab" read -r name words || [ -n "$name" ]; do
  n=$((n + 1))
  case "$name" in ''|'#'*) continue ;; esac
  case "$name" in
    .*|*[!A-Za-z0-9_.-]*)
      echo "$list:$n: '$name' is no voice-line name (letters, digits, _ . -)" >&2
      exit 1 ;;
  esac
  if [ -z "$words" ]; then
    echo "$list:$n: $name has no words" >&2
    exit 1
  fi
  key=$(printf '%s\n%s\n%s' "$recipe" "$voice" "$words" | sha256sum | cut -c 1-64)
  cached="$cache/$key.ogg"
  if [ ! -s "$cached" ]; then
    speak "$tmp/new.ogg" "$words"
    # Renamed into place whole, so a cache shared by two builds never holds half a file.
    mv "$tmp/new.ogg" "$cache/.$key.$$"
    mv "$cache/.$key.$$" "$cached"
  fi
  if [ -e "$staging/$name.ogg" ]; then
    echo "$list:$n: $name is listed twice" >&2
    exit 1
  fi
  ln "$cached" "$staging/$name.ogg" 2>/dev/null || cp "$cached" "$staging/$name.ogg"
done < "$list"

rm -rf "$out"
mv "$staging" "$out"
