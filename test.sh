#!/usr/bin/env bash
# Installs the missing Debian packages, checks that every include points down the layers,
# builds, and runs every test headless: the logic tests and the scenario transcripts under
# AddressSanitizer and UndefinedBehaviorSanitizer, the tests that render real pixels and the
# scenario transcripts in the plain build, then a short run of every fuzz harness.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
tc_install_deps
jobs=$(tc_jobs)

echo "== layer rule"
python3 tools/check_layers.py

cmake -S . -B build -G Ninja -DTC_WERROR=ON >/dev/null
ninja -C build -j "$jobs"
# The sanitizer build takes the plain build's spoken voice lines rather than speak them again.
cmake -S . -B build-asan -G Ninja -DTC_WERROR=ON -DTC_SANITIZE=ON -DTC_BENCH=OFF \
  -DTC_VOICE_CACHE="$PWD/build/voice-cache" >/dev/null
ninja -C build-asan -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1
echo "== logic tests and scenario transcripts (sanitized build)"
ctest --test-dir build-asan -L 'logic|scenario' --output-on-failure -j "$jobs"
echo "== pixel and scenario tests (plain build)"
ctest --test-dir build -L 'gl|scenario' --output-on-failure -j "$jobs"
echo "== fuzzing every reader of outside data (20 s a harness)"
tools/fuzz/run.sh --seconds 20 --jobs "$jobs"
