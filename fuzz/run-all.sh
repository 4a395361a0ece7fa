#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (AddressSanitizer and UBSan on) in build-fuzz/ and runs
# each one for a given time, starting from its seed corpus.
#
#   fuzz/run-all.sh [SECONDS] [NAME ...]     SECONDS per program (default 60); NAME: oracle_lexer ...
#
# New inputs found go to build-fuzz/fuzz/work/NAME (the seed corpus in the repository is not
# touched); a crash is kept in build-fuzz/fuzz/artifacts/NAME/ and makes the script exit non-zero.
# Copy a crash input into fuzz/corpus/ once fixed, so that the replay test keeps it fixed.
# Needs the Debian packages clang, libclang-rt-14-dev and llvm (not needed by the default build).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
wanted=("$@")
build=build-fuzz
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DZARNO_FUZZ=ON -DZARNO_BUILD_BENCH=OFF -DZARNO_ONLY="platform;data;forms;fuzz" >/dev/null
list="$build/fuzz/targets.txt"
programs=()
while read -r program _; do
  name=${program#fuzz_}
  if [ ${#wanted[@]} -eq 0 ] || [[ " ${wanted[*]} " == *" $name "* ]]; then
    programs+=("$program")
  fi
done <"$list"
cmake --build "$build" -j "${ZARNO_FUZZ_JOBS:-$(nproc)}" --target "${programs[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
failed=0
printf '%-20s %8s %12s %8s\n' target seconds executions crashes
while read -r program seeds; do
  [[ " ${programs[*]} " == *" $program "* ]] || continue
  name=${program#fuzz_}
  work="$build/fuzz/work/$name"
  artifacts="$build/fuzz/artifacts/$name"
  mkdir -p "$work" "$artifacts"
  log="$build/fuzz/$name.log"
  # shellcheck disable=SC2086  # the seed folders are separate arguments
  if "$build/fuzz/$program" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$artifacts/" "$work" $seeds >"$log" 2>&1; then
    crashes=0
  else
    crashes=$(find "$artifacts" -type f | wc -l)
    [ "$crashes" -eq 0 ] && crashes="failed"
    failed=1
  fi
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  printf '%-20s %8s %12s %8s\n' "$name" "$seconds" "${executions:-?}" "$crashes"
done <"$list"
[ "$failed" -eq 0 ] || echo "a target failed: see $build/fuzz/*.log and $build/fuzz/artifacts/" >&2
exit "$failed"
