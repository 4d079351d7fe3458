#!/usr/bin/env bash
# Plays tests/scenarios/NAME.input headless with a fixed seed and compares what the runs
# produced (rooms entered, analytics lines, saved files) with NAME.expected.
# Header lines of the input set the run up:
#   "# args: ..."    program options for every run
#   "# runs: N"      start the program N times over the same save folder (default 1)
#   "# locale: L"    the device locale (default en_US.UTF-8)
#   "# packs: C..."  language packs of the build (build/packs/C) installed in the save
#                    folder before the first run, as a device that has them ready
# On a mismatch the transcript is written to NAME.got beside the expectation.
set -u
bin="$1"
name="$2"
dir="$(cd "$(dirname "$0")" && pwd)"
input="$dir/$name.input"
expected="$dir/$name.expected"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A sanitized program: the GL driver is loaded from the start and never unloaded, so the leak
# checker at exit can tell the driver's own memory (see lsan.supp) from ours.
sanitizer_env=()
asan_lib=$(ldd "$bin" 2>/dev/null | awk '/libasan\.so/ {print $3; exit}')
if [ -n "$asan_lib" ]; then
  preload="$asan_lib"
  egl=$(ldconfig -p | awk '/libEGL_mesa\.so\.0 / {print $NF; exit}')
  for lib in "$egl" "${egl%/*}/dri/swrast_dri.so"; do
    [ -n "$lib" ] && [ -f "$lib" ] && preload="$preload:$lib"
  done
  sanitizer_env=(LD_PRELOAD="$preload" LSAN_OPTIONS="suppressions=$dir/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}")
fi
header() { sed -n "s/^# $1: *//p" "$input" | head -n 1; }
args=$(header args)
runs=$(header runs)
locale=$(header locale)
runs=${runs:-1}
locale=${locale:-en_US.UTF-8}
for code in $(header packs); do
  mkdir -p "$tmp/save/packs"
  cp -r "$(dirname "$bin")/../packs/$code" "$tmp/save/packs/$code" || exit 1
done
{
  for ((run = 1; run <= runs; run++)); do
    [ "$runs" -gt 1 ] && echo "run $run"
    # shellcheck disable=SC2086
    env -u LC_ALL -u LC_MESSAGES LANG="$locale" "${sanitizer_env[@]}" \
      "$bin" --headless --seed 1 --save-dir "$tmp/save" --input "$input" --log-rooms $args \
      2>>"$tmp/stderr"
    echo "exit $?"
  done
  if [ -f "$tmp/save/analytics.jsonl" ]; then sed 's/^/analytics /' "$tmp/save/analytics.jsonl"; fi
  if [ -d "$tmp/save" ]; then
    # A pack's voice files are many and change with every line; its manifest stands for them.
    (cd "$tmp/save" && find . -type f ! -name 'debug*.log' ! -name analytics.jsonl \
      ! -name '*.key' ! -name '*.bak' ! -path './packs/*.ogg' | sort | sed 's|^\./|file |')
    for f in setting.json shorts_map.json; do
      [ -f "$tmp/save/$f" ] || continue
      sed '$d' "$tmp/save/$f" | python3 -c '
import json, sys
name = sys.argv[1]
for key, value in json.loads(sys.stdin.read()).items():
    print("json", name, key, json.dumps(value, separators=(",", ":"), ensure_ascii=False))
' "$f"
    done
  fi
} >"$tmp/transcript"
if diff -u "$expected" "$tmp/transcript"; then
  rm -f "$dir/$name.got"
  echo "scenario $name passed"
  exit 0
fi
cp "$tmp/transcript" "$dir/$name.got"
echo "scenario $name FAILED: transcript written to tests/scenarios/$name.got"
echo "--- stderr of the runs:"
tail -20 "$tmp/stderr"
exit 1
