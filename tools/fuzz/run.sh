#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ in build-fuzz (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, several at once.
#   tools/fuzz/run.sh [--seconds N] [--jobs J] [--runs N] [HARNESS ...]
# --seconds   time per harness (default 20); --runs stops a harness after N executions instead
# --jobs      harnesses run at once (default TC_JOBS or the number of cores)
# HARNESS     names such as ini or png (default: every harness)
# Each harness starts from its seeds in fuzz/corpus/NAME (kept small in the repository) and
# grows a working corpus in build-fuzz/fuzz-corpus/NAME. A crash, leak, hang or run out of
# memory fails the run and leaves the input in build-fuzz/fuzz-crashes/; turn it into a
# regression case beside the reader's tests and add it to the seeds.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/deps.sh
seconds=20
runs=""
jobs=$(tc_jobs)
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done
if [ ${#names[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do names+=("$(basename "$d")"); done
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DTC_FUZZ=ON -DTC_BENCH=OFF >/dev/null
ninja -C build-fuzz -j "$jobs" fuzz_harnesses

out=build-fuzz/fuzz-logs
mkdir -p "$out" build-fuzz/fuzz-crashes
dict_of() {
  case "$1" in
    ini) echo fuzz/dict/ini.dict ;;
    protected_map_*|skeleton|pack_manifest|links) echo fuzz/dict/json.dict ;;
  esac
}
max_len_of() {
  case "$1" in
    png|ogg) echo 16384 ;;
    *) echo 8192 ;;
  esac
}

run_one() {
  local name="$1" corpus="build-fuzz/fuzz-corpus/$1" dict
  mkdir -p "$corpus"
  dict=$(dict_of "$name")
  local limit=(-max_total_time="$seconds")
  [ -n "$runs" ] && limit=(-runs="$runs")
  # Leaks are checked at the end of the run, crashes and hangs (10 s an input) at once.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "build-fuzz/bin/fuzz_$name" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$(max_len_of "$name")" ${dict:+-dict="$dict"} -print_final_stats=1 \
    -artifact_prefix="build-fuzz/fuzz-crashes/$name-" "$corpus" "fuzz/corpus/$name" \
    >"$out/$name.log" 2>&1
}

pids=()
status=0
for name in "${names[@]}"; do
  if [ ! -x "build-fuzz/bin/fuzz_$name" ]; then
    echo "fuzz: no harness named $name" >&2
    exit 2
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$name" &
  pids+=("$!:$name")
done
for entry in "${pids[@]}"; do
  pid="${entry%%:*}"
  name="${entry#*:}"
  if wait "$pid"; then result=ok; else result=FAILED; status=1; fi
  log="$out/$name.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1 || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2 || true)
  printf 'fuzz %-22s %-6s %10s runs  cov %6s  ft %6s\n' "$name" "$result" "${execs:-?}" "${cov:-?}" "${ft:-?}"
  if [ "$result" = FAILED ]; then
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written|error in line' "$log" | head -8 | sed 's/^/    /' || true
  fi
done
[ "$status" = 0 ] && echo "fuzz: every harness ran without a finding"
exit $status
