#!/usr/bin/env bash
# Plays tests/scenarios/NAME.input headless with a fixed seed and compares what the run
# produced (rooms entered, analytics lines, saved files) with NAME.expected.
# A first line "# args: ..." in the input adds program options.
# On a mismatch the run's transcript is written to NAME.got beside the expectation.
set -u
bin="$1"
name="$2"
dir="$(cd "$(dirname "$0")" && pwd)"
input="$dir/$name.input"
expected="$dir/$name.expected"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
args=$(sed -n '1s/^# args: *//p' "$input")
# shellcheck disable=SC2086
"$bin" --headless --seed 1 --save-dir "$tmp/save" --input "$input" --log-rooms $args \
  >"$tmp/stdout" 2>"$tmp/stderr"
code=$?
{
  cat "$tmp/stdout"
  echo "exit $code"
  if [ -f "$tmp/save/analytics.jsonl" ]; then sed 's/^/analytics /' "$tmp/save/analytics.jsonl"; fi
  if [ -d "$tmp/save" ]; then
    (cd "$tmp/save" && find . -type f ! -name debug.log ! -name analytics.jsonl ! -name '*.key' \
      ! -name '*.bak' | sort | sed 's|^\./|file |')
  fi
} >"$tmp/transcript"
if diff -u "$expected" "$tmp/transcript"; then
  rm -f "$dir/$name.got"
  echo "scenario $name passed"
  exit 0
fi
cp "$tmp/transcript" "$dir/$name.got"
echo "scenario $name FAILED: transcript written to tests/scenarios/$name.got"
echo "--- stderr of the run:"
tail -20 "$tmp/stderr"
exit 1
