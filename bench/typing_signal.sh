#!/usr/bin/env bash
# Typing one long word at --delay 0 in a real terminal (tmux): the CPU the typing takes, and how
# long SIGTERM takes to end the run while it types. Usage: bench/typing_signal.sh SNUGCHAT
set -euo pipefail
snugchat=$(realpath "$1")
work=$(mktemp -d)
trap 'tmux -S "$work/socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
start() {  # start FILE: snugchat typing FILE's greeting in an 80x25 terminal; prints its pid
  rm -f "$work/pid"
  tmux -S "$work/socket" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$work' && sh -c 'echo \$\$ > pid; exec \"$snugchat\" $1 --delay 0'; sleep 30"
  while [ ! -s "$work/pid" ]; do sleep 0.005; done
  cat "$work/pid"
}
for length in 100000 1000000; do
  { printf '1\n'; head -c "$length" /dev/zero | tr '\0' 'w'; printf '\n'; } > "$work/word.dat"
  pid=$(start word.dat)
  sleep 3  # long enough to type it: then the CPU it took
  read -r user system < <(awk '{print $14, $15}' "/proc/$pid/stat")
  ticks=$(getconf CLK_TCK)
  kill -TERM "$pid"
  tmux -S "$work/socket" kill-server
  pid=$(start word.dat)
  sleep 0.05  # in the middle of the typing
  t0=$(date +%s%N)
  kill -TERM "$pid"
  while kill -0 "$pid" 2>/dev/null; do sleep 0.001; done
  t1=$(date +%s%N)
  tmux -S "$work/socket" kill-server
  printf '%8d-character word: typed in %.2f s of CPU; SIGTERM 50 ms in ended the run after %.1f ms\n' \
    "$length" "$(echo "($user + $system) / $ticks" | bc -l)" "$(echo "($t1 - $t0) / 1000000" | bc -l)"
done
