#!/usr/bin/env bash
# Start-ups a hostile environment makes: a script that is a folder or a device, memory running
# out while loading, a script or transcript that is a FIFO, a terminal too small for the scene,
# signals while loading and while typing at no delay, and a terminal that cannot place its cursor.
source "$(dirname "$0")/lib.bash" "$@"

# start_command COMMAND: runs a shell command in $WORK in a WIDTHxHEIGHT terminal; its exit status
# goes to $WORK/status.
start_command() {
  rm -f "$WORK/status"
  t -f /dev/null new-session -d -x "${WIDTH:-80}" -y "${HEIGHT:-25}" -s main \
    "cd '$WORK' && $1; echo \$? > '$WORK/status'; sleep 600"
  t set-option -g status off >/dev/null
}

# Sanitizer builds reserve far more address space than any limit small enough to run out in.
sanitized=no
grep -qa __asan_init "$SNUGCHAT" && sanitized=yes

# An answer list far larger than the memory a limited run may take: 1,400 lines of 64 KiB.
big_script() {
  { printf '1\nHello.\n\nHI\n1400\n'
    head -c $((1400 * 65537)) /dev/zero | tr '\0' 'x' | fold -w 65536; } > "$WORK/big.dat"
}

for size in 80x25 70x20; do
  WIDTH=${size%x*} HEIGHT=${size#*x}
  # The last message row, the row the cursor ends on (0-based as tmux counts) and how the
  # messages stand: below the loading message on the cleared screen.
  rm -rf "$WORK/snugchat.dat" "$WORK/snugchat.log"
  mkdir "$WORK/snugchat.dat"
  WIDTH=$WIDTH HEIGHT=$HEIGHT start_snugchat
  check "$size folder as the script: status" "0" "$(wait_for_exit)"
  check_cells "$size folder: loading message" "Reading conversation data. Please wait...." 1 1 42
  check_cells "$size folder: error message" "Error: Unable to open data file" 3 1 31
  check_cursor "$size folder: cursor on the line after the message" "0 3"
  check "$size folder: no transcript" "no" "$([ -e "$WORK/snugchat.log" ] && echo yes || echo no)"
  next_terminal

  WIDTH=$WIDTH HEIGHT=$HEIGHT start_snugchat /dev/zero
  check "$size device as the script: status" "0" "$(wait_for_exit)"
  check_cells "$size device: error message" "Error: Unable to open data file" 3 1 31
  next_terminal
  rmdir "$WORK/snugchat.dat"

  if [ $sanitized = no ]; then
    [ -e "$WORK/big.dat" ] || big_script
    start_command "ulimit -v 60000; '$SNUGCHAT' big.dat"
    check "$size out of memory: status" "0" "$(wait_for_exit 20)"
    check_cells "$size out of memory: message" "ERROR: Out of memory!" 3 1 21
    check_cursor "$size out of memory: cursor on the line after the message" "0 3"
    check_contains "$size out of memory: the header is in the transcript" "DATA: Rufus & Human" \
      "$(cat "$WORK/snugchat.log" 2>/dev/null)"
    check "$size out of memory: nothing after the header" "" \
      "$(tr -d '\r' < "$WORK/snugchat.log" | sed -n '7,$p' | tr -d '\n')"
    next_terminal
    rm -f "$WORK/snugchat.log"
  else
    echo "skipped: out of memory under a sanitizer build"
  fi
done
rm -f "$WORK/big.dat"
unset WIDTH HEIGHT

# A script FIFO with no writer: the open waits, and Ctrl-C or SIGTERM still end the run at once.
mkfifo "$WORK/waiting.dat"
start_snugchat waiting.dat
wait_for "Reading conversation data" 5
sleep 0.3
keys C-c
check "FIFO script without a writer: Ctrl-C ends the run" "130" "$(wait_for_exit 3)"
next_terminal

# A script that trickles in: loading waits for the rest, and Ctrl-C ends it there.
(printf '1\nHello.\n'; sleep 30) > "$WORK/waiting.dat" &
writer=$!
start_snugchat waiting.dat
wait_for "Reading conversation data" 5
sleep 0.3
keys C-c
check "slow loading: Ctrl-C ends the run" "130" "$(wait_for_exit 3)"
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null
next_terminal
rm -f "$WORK/waiting.dat"

# Typing a word of 100,000 characters at no delay: SIGTERM ends the run.
{ printf '1\n'; head -c 100000 /dev/zero | tr '\0' 'w'; printf '\n'; } > "$WORK/word.dat"
start_command "sh -c 'echo \$\$ > pid; exec \"$SNUGCHAT\" word.dat --delay 0'"
for _ in $(seq 50); do [ -s "$WORK/pid" ] && break; sleep 0.1; done
sleep 0.2
kill -TERM "$(cat "$WORK/pid")"
check "SIGTERM while typing at no delay: status 143" "143" "$(wait_for_exit 3)"
next_terminal
rm -f "$WORK/word.dat" "$WORK/pid"

# The transcript a FIFO nobody reads: the run starts, chats, ends on Ctrl-C, and says so after.
printf '1\nHello there.\nNOMATCH\n1\nOne.\n' > "$WORK/snugchat.dat"
rm -f "$WORK/snugchat.log"
mkfifo "$WORK/snugchat.log"
start_command "'$SNUGCHAT' --seed 1 --delay 0 2> err"
wait_for "Hello there." 5
keys C-c
check "FIFO transcript: Ctrl-C ends the run" "130" "$(wait_for_exit 3)"
check_contains "FIFO transcript: told after the run" "no transcript will be kept" "$(cat "$WORK/err")"
next_terminal
rm -f "$WORK/snugchat.log" "$WORK/err"

# The transcript on /dev/full: the chat goes on, and after the screen is restored the user reads
# how many records were lost and why.
if [ -w /dev/full ]; then
  ln -s /dev/full "$WORK/snugchat.log"
  start_command "'$SNUGCHAT' --seed 1 --delay 0 2> err"
  wait_for "Hello there." 5
  keys 'hi' Enter
  wait_for "One." 5
  keys 'bye' Enter
  check "/dev/full transcript: the run ends as usual" "0" "$(wait_for_exit 5)"
  check "/dev/full transcript: told once" \
    "snugchat: 5 records could not be written to the transcript snugchat.log: No space left on device" \
    "$(cat "$WORK/err")"
  next_terminal
  rm -f "$WORK/snugchat.log" "$WORK/err"
fi

# A terminal that cannot place its cursor gets line mode.
start_command "TERM=dumb '$SNUGCHAT' --seed 1"
wait_for "RUFUS> Hello there." 5
keys 'bye' Enter
check "TERM=dumb: ends" "0" "$(wait_for_exit 3)"
check_contains "TERM=dumb: line mode" "RUFUS> Nice chatting with you" "$(screen_text)"
check "TERM=dumb: no bar scene" "" "$(screen_text | grep -F 'Rufus─' )"
next_terminal

finish
