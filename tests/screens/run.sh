#!/usr/bin/env bash
# Takes one screenshot of the game, headless, for a person to look at, and fails when the run
# could not load a picture, skeleton, sound or voice line, or did not reach the room it shows.
#   run.sh GAME OUT_DIR NAME            plays tests/screens/NAME.input
#   run.sh GAME OUT_DIR short_N         opens short N from the developer's debug room
#                                       (an input of that name, where there is one, instead)
# Header lines of an input:
#   "# args: ..."     program options (--frames N sets when the screenshot is taken)
#   "# locale: L"     the device locale (default en_US.UTF-8)
#   "# room: NAME"    the room the screenshot must show
# The screenshot is written to OUT_DIR/NAME.png.
set -u
bin="$1"
out="$2"
name="$3"
dir="$(cd "$(dirname "$0")" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
input="$dir/$name.input"
if [[ "$name" =~ ^short_([0-9]+)$ ]] && [ ! -f "$input" ]; then
  # The debug room's grid: game i at (70 + 80 (i mod 5), 150 + 80 (i div 5)); the games
  # past 54 in a sixth column at x 470 from the grid's eighth row.
  n=${BASH_REMATCH[1]}
  x=$((70 + 80 * (n % 5)))
  y=$((150 + 80 * (n / 5)))
  if [ "$n" -ge 55 ]; then
    x=470
    y=$((150 + 80 * (7 + n - 55)))
  fi
  input="$tmp/$name.input"
  printf '# args: --os-type 0 --frames 600\n# room: rm_short_%s\n200 key space\n260 press 0 %s %s\n263 release 0 %s %s\n' \
    "$n" "$x" "$y" "$x" "$y" >"$input"
fi
header() { sed -n "s/^# $1: *//p" "$input" | head -n 1; }
args=$(header args)
locale=$(header locale)
room=$(header room)
# shellcheck disable=SC2086
env -u LC_ALL -u LC_MESSAGES LANG="${locale:-en_US.UTF-8}" SDL_VIDEODRIVER=offscreen \
  "$bin" --headless --seed 1 --save-dir "$tmp/save" --input "$input" --log-rooms \
  --screenshot "$out/$name.png" $args >"$tmp/stdout" 2>"$tmp/stderr"
status=$?
failed=0
if [ "$status" -ne 0 ]; then
  echo "screen $name: the game exited with $status"
  failed=1
fi
if grep -E "cannot load|cannot be read|voice line missing|sound file missing|sprite load error|SPRITE LOAD|audio: cannot (play|open)" \
  "$tmp/stderr"; then
  echo "screen $name: the run above could not load what it shows or says"
  failed=1
fi
if [ -n "$room" ] && [ "$(grep '^room ' "$tmp/stdout" | tail -n 1)" != "room $room" ]; then
  echo "screen $name: the run ended in $(grep '^room ' "$tmp/stdout" | tail -n 1), not $room;" \
       "if the game changed on the way there, mend tests/screens/$name.input"
  failed=1
fi
if [ ! -s "$out/$name.png" ]; then
  echo "screen $name: no screenshot"
  failed=1
fi
[ "$failed" -eq 0 ] && echo "screen $name: $out/$name.png"
exit "$failed"
