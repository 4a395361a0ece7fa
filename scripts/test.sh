#!/usr/bin/env bash
# Builds everything and runs every test.
#   scripts/test.sh              release build in build/, all tests
#   scripts/test.sh --sanitize   AddressSanitizer + UBSan build in build-asan/, all tests
#   extra arguments after -- go to ctest (for example: -- -L engine)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  cmake_args=(-DCMAKE_BUILD_TYPE=Debug -DZARNO_SANITIZE=ON -DZARNO_BUILD_BENCH=OFF)
  # Leak detection on; only the platform's own known leaks are suppressed, by name, in
  # scripts/lsan.supp. Any other report is a defect to fix, not a line to add there.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  shift
fi
[ "${1:-}" = "--" ] && shift
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" -G Ninja "${cmake_args[@]}"
cmake --build "$build" -j "$jobs"
bash scripts/start-cups.sh || echo "warning: no CUPS queue; printing tests will say why they skip" >&2
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
