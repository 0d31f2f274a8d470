#!/usr/bin/env bash
# Builds the benchmarks with the normal build's settings (RelWithDebInfo) and prints every figure
# that BENCHMARKS.md records, with the machine it came from.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SNUGCHAT_BENCH_BUILD:-$root/build-bench}"
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo
echo "== loading and exchanges (Google Benchmark; per_exchange is the time of one exchange)"
"$build/bench/snugbench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
echo
echo "== peak memory"
"$build/bench/snugbench_memory"
for extra in snugbench_typing snugbench_terminal snugbench_authoring snugbench_hostile; do
  if [ -x "$build/bench/$extra" ]; then
    echo
    echo "== $extra"
    "$build/bench/$extra"
  fi
done

# The web page, when Emscripten and Chromium are there (SNUGCHAT_WEB=1 tools/install-deps).
if command -v emcmake >/dev/null && command -v chromium >/dev/null && command -v node >/dev/null; then
  echo
  echo "== the web page in headless Chromium"
  SNUGCHAT_WEB_BUILD="$build-web" "$root/tools/build-web" "$build/web" 2>/dev/null >/dev/null
  node "$root/bench/web_page.js" "$build/web" "$(command -v chromium)"
fi
if command -v tmux >/dev/null; then
  echo
  echo "== typing a long word at no delay, and SIGTERM meanwhile"
  "$root/bench/typing_signal.sh" "$build/snugchat"
fi
