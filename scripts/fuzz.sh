#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer + UBSan) and runs
# each in turn for the given number of seconds, starting from its seed corpus
# in fuzz/corpus/<target>/. Inputs found along the way are kept in the build
# folder, never in the repository. A crash, a leak, a timeout or an
# out-of-memory ends that target's run; the script then names the reproducer
# and exits non-zero after the other targets have run.
# Usage: scripts/fuzz.sh [seconds-per-target] [target...]
#   targets are named as in fuzz/targets/ (ini, format, ...); default all.
#   FUZZ_BUILD_DIR: the build folder (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-180}
shift || true
dir=${FUZZ_BUILD_DIR:-build-fuzz}

# The main build's packages plus the compiler and its fuzzing runtime.
scripts/install-deps.sh clang libclang-rt-dev python3

cmake -S fuzz -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$dir" -j"$(nproc)"

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/targets/*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

# Targets that read their input from files write it to a scratch folder for
# each input: in memory when the machine has it, many times faster than a disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
for target in "${targets[@]}"; do
  program="$dir/fuzz_$target"
  seeds="fuzz/corpus/$target"
  work="$dir/corpus/$target"
  artifacts="$dir/artifacts/$target"
  log="$dir/logs/$target.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  dictionary=()
  if [ -f "fuzz/dict/$target.dict" ]; then dictionary=(-dict="fuzz/dict/$target.dict"); fi
  echo "== fuzz_$target: ${seconds}s"
  # One input may take at most 10 s and 512 MiB in one allocation: more is a
  # fault of the code under test, not of the input.
  if "$program" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
       -malloc_limit_mb=512 -rss_limit_mb=2560 -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "${dictionary[@]}" "$work" "$seeds" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$log" | sed 's/^/   /'
  else
    reproducer=$(grep -oE '(Test unit written to|artifact_prefix.*; Test unit written to) [^ ]+' "$log" | tail -1 | awk '{print $NF}')
    tail -n 60 "$log"
    echo "fuzz_$target FAILED; reproducer: ${reproducer:-none written}; log: $log"
    echo "   re-run: $program ${reproducer:-}"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}"
  exit 1
fi
echo "fuzz targets clean: ${targets[*]}"
