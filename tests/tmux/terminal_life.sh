#!/usr/bin/env bash
# The terminal's life around the program: a missing script, a small and a resized terminal, 80 by 24
# rows, Ctrl-C, Ctrl-Z with fg from a shell, and the terminal settings left behind.
source "$(dirname "$0")/lib.bash" "$@"

# No script: the loading and error messages stay on the cleared screen; status 0; no transcript.
start_snugchat
check "missing script: exit status" "0" "$(wait_for_exit)"
check_cells "loading message" "Reading conversation data. Please wait...." 1 1 42
check_cells "error message" "Error: Unable to open data file" 3 1 31
check "no transcript" "no" "$([ -e "$WORK/snugchat.log" ] && echo yes || echo no)"
next_terminal

use_script
cat > "$WORK/snugchat.dat" <<'SCRIPT'
1
Hello there.
NOMATCH
3
One.
Two.
Three.
SCRIPT

# An 80 by 24 terminal shows the scene without its blank 25th row; then a resize to a larger one
# keeps it at the top left, a smaller one gets a notice, and growing again redraws the bar.
HEIGHT=24 start_snugchat --seed 1 --delay 0
wait_for "Hello there." || exit 1
check_cells "80x24: the user's box bottom" "└──" 23 46 48
t resize-window -t main -x 100 -y 30
sleep 0.5
check_cells "larger: scene at the top left" "┌─Rufus" 1 46 52
check "larger: nothing right of the scene" "" "$(cells 2 81 100 | tr -d ' ')"
t resize-window -t main -x 60 -y 20
wait_for "80" 3 || true
check_contains "smaller: a notice" "80 columns" "$(screen_text)"
t resize-window -t main -x 80 -y 25
wait_for "Rufus" 3 || true
check_cells "grown again: the scene is back" "┌─Rufus" 1 46 52
check_cells "grown again: the greeting is back" "│ Hello there." 2 46 59
keys 'abc'
sleep 0.2
check_cells "typing still works" "│ abc" 15 46 50

# Ctrl-C ends the run with 128 + 2, the transcript complete so far.
keys BSpace BSpace BSpace 'one' Enter
wait_for "One." 3 || wait_for "Two." 3 || wait_for "Three." 3
keys C-c
check "Ctrl-C: exit status 130" "130" "$(wait_for_exit)"
check_contains "Ctrl-C: transcript kept" "Human> one " "$(tr -d '\r' < "$WORK/snugchat.log")"
next_terminal

# Ctrl-Z and fg from an interactive shell: the shell gets a sane terminal back, and fg returns to
# the bar with everything redrawn.
t -f /dev/null new-session -d -x 80 -y 25 -s main "cd '$WORK' && env PS1='shell$ ' bash --norc --noprofile -i"
wait_for "shell$" 5 || exit 1
# Started alone: a shell abandons the rest of a command list when a job in it stops.
keys "'$SNUGCHAT' --seed 1 --delay 0" Enter
wait_for "Hello there." 5 || exit 1
keys C-z
wait_for "Stopped" 5 || true
keys 'clear; stty -a | tr " ;" "\n\n" | grep -E "^-?(icanon|echo)$" | tr "\n" " "; echo' Enter
# The typed command holds "icanon" too: wait for stty's answer, not for the echo of the command.
wait_for "icanon echo" 5 || true
check_contains "suspended: the shell's terminal is cooked again" "icanon echo" "$(screen_text)"
keys 'fg' Enter
wait_for "Rufus" 5 || true
check_cells "after fg: the scene is redrawn" "┌─Rufus" 1 46 52
check_cells "after fg: the greeting is redrawn" "│ Hello there." 2 46 59
keys 'bye' Enter
sleep 0.5
keys 'echo EXIT=$?' Enter
wait_for "EXIT=0" 5 || true
check_contains "after fg: the conversation ends normally" "EXIT=0" "$(screen_text)"
keys 'clear; stty -a | tr " ;" "\n\n" | grep -E "^-?(icanon|echo)$" | tr "\n" " "; echo' Enter
wait_for "icanon echo" 5 || true
check_contains "after the run: the terminal is cooked" "icanon echo" "$(screen_text)"
next_terminal

# Started in the background, it waits for the terminal; fg brings the bar.
t -f /dev/null new-session -d -x 80 -y 25 -s main "cd '$WORK' && env PS1='shell$ ' bash --norc --noprofile -i"
wait_for "shell$" 5 || exit 1
keys "'$SNUGCHAT' --seed 1 --delay 0 &" Enter
sleep 0.5
keys Enter  # the shell tells of a stopped job before its next prompt
wait_for "Stopped" 5 || true
check_contains "background: stopped until the terminal is free" "Stopped" "$(screen_text)"
keys 'fg' Enter
wait_for "Hello there." 5 || true
check_cells "background then fg: the bar" "│ Hello there." 2 46 59
next_terminal

# A terminal that goes away ends the run promptly, the transcript complete.
t -f /dev/null new-session -d -x 80 -y 25 -s main "cd '$WORK' && echo \$\$ > pid && exec '$SNUGCHAT' --seed 1 --delay 0"
wait_for "Hello there." 5 || exit 1
keys 'gone' Enter
sleep 0.3
pid=$(cat "$WORK/pid")
t kill-server
gone=no
# An ended process may linger as a zombie until it is reaped: that counts as gone.
for _ in $(seq 200); do
  state=$(ps -o stat= -p "$pid" 2>/dev/null)
  [[ -z "$state" || "$state" == Z* ]] && { gone=yes; break; }
  sleep 0.05
done
check "closed terminal: the process ends" "yes" "$gone"
check_contains "closed terminal: transcript kept" "Human> gone " "$(tr -d '\r' < "$WORK/snugchat.log")"
next_terminal

# Monochrome: NO_COLOR set; no colour codes but bold and reverse.
t -f /dev/null new-session -d -x 80 -y 25 -s main "cd '$WORK' && NO_COLOR=1 '$SNUGCHAT' --seed 1 --delay 0; sleep 600"
wait_for "Hello there." 5 || exit 1
colours=$(screen_with_colours)
if echo "$colours" | grep -qE $'\e\\[[0-9;]*(3[0-7]|4[0-7]|9[0-7])m'; then
  check "monochrome: no colour codes" "none" "some"
else
  check "monochrome: no colour codes" "none" "none"
fi
finish
