#!/usr/bin/env bash
# The program's exit codes: bad options give one line on stderr and exit 2.
set -u
bin="$1"
fail=0
check() {  # expected-code description args...
  local want="$1" what="$2"
  shift 2
  local err
  err=$("$bin" "$@" 2>&1 >/dev/null)
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL: $what: exit $got, wanted $want"
    fail=1
  fi
  if [ "$want" = 2 ] && [ "$(printf '%s\n' "$err" | grep -c .)" != 1 ]; then
    echo "FAIL: $what: wanted one error line, got: $err"
    fail=1
  fi
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
check 2 "unknown option" --no-such-option
check 2 "zero window" --window 0x0 --headless
check 2 "missing input file" --headless --input "$tmp/none.input"
printf '5 fly 0 1 1\n' > "$tmp/bad.input"
check 2 "bad input script" --headless --input "$tmp/bad.input"
check 2 "input script that is a folder" --headless --input "$tmp"
printf '1000000000000 key back\n' > "$tmp/far.input"
check 2 "input script past an hour without --frames" --headless --input "$tmp/far.input"
check 0 "far input script with --frames" --headless --frames 3 --input "$tmp/far.input" --save-dir "$tmp/save"
check 0 "help" --help
check 0 "short headless run" --headless --frames 5 --save-dir "$tmp/save"
[ "$fail" = 0 ] && echo "cli checks passed"
exit $fail
