#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs one of them, or all, for a
# given number of seconds each.
#   fuzz/run.sh TARGET SECONDS    TARGET: script_loader, conversation, key_decoder, presenter, transcript_report, all
# The seed corpus in fuzz/corpus/TARGET stays as it is; what the fuzzer adds goes to
# build-fuzz/corpus/TARGET. A crash leaves its input in build-fuzz/crashes/ and fails the script.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:?usage: fuzz/run.sh TARGET|all SECONDS}"
seconds="${2:?usage: fuzz/run.sh TARGET|all SECONDS}"
build="${SNUGCHAT_FUZZ_BUILD:-$root/build-fuzz}"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root/fuzz" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

targets=()
if [ "$target" = all ]; then
  for source in "$root"/fuzz/fuzz_*.cpp; do
    name="$(basename "$source" .cpp)"
    name="${name#fuzz_}"
    # A target whose code is not in the tree yet (the presenter's) is not built; say so, go on.
    if [ -x "$build/$name" ]; then targets+=("$name"); else echo "not built: $name" >&2; fi
  done
else
  targets=("$target")
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
status=0
for name in "${targets[@]}"; do
  [ -x "$build/$name" ] || { echo "no fuzz target $name" >&2; exit 2; }
  mkdir -p "$build/corpus/$name" "$build/crashes"
  echo "fuzzing $name for ${seconds}s" >&2
  # -timeout: one input running longer than this is a hang; -rss_limit_mb: a runaway allocation.
  if ! "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=8192 -print_final_stats=1 -artifact_prefix="$build/crashes/$name-" \
      "$build/corpus/$name" "$root/fuzz/corpus/$name" 2>"$build/$name.log"; then
    tail -n 60 "$build/$name.log" >&2
    echo "fuzz target $name FAILED; inputs in $build/crashes/" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/$name.log" | tail -n 2 >&2 || true
  fi
done
exit $status
