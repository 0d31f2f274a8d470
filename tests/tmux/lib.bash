# Shared by the tmux tests: each test runs the built snugchat in its own tmux server, types into
# it with send-keys and reads the screen with capture-pane, as a user at a terminal would.
#
# Usage from a test: source lib.bash "$@"   (arguments: the snugchat binary, the source folder)
set -u
SNUGCHAT=$1
SOURCE_DIR=$2
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset NO_COLOR
WORK=$(mktemp -d)
# The servers' sockets live in a folder of their own, removed at the end: a tmux server leaves its
# socket file behind when it ends, so sockets in tmux's shared folder would pile up run by run.
SOCKETS=$(mktemp -d)
SOCKET="$SOCKETS/0"
SERVERS=0
FAILURES=0

cleanup() {
  next_terminal
  rm -rf "$WORK" "$SOCKETS"
}
trap cleanup EXIT
# A test stopped from outside (ctest's timeout, Ctrl-C) still ends its tmux server and cleans up.
trap 'exit 143' TERM HUP
trap 'exit 130' INT

t() { tmux -S "$SOCKET" "$@"; }

# next_terminal: ends the current tmux server and moves to a fresh one for the next session.
next_terminal() {
  t kill-server 2>/dev/null
  SERVERS=$((SERVERS + 1))
  SOCKET="$SOCKETS/$SERVERS"
}

# start_snugchat [OPTIONS...]: runs snugchat in $WORK in an 80x25 terminal. When it ends, its
# exit status is written to $WORK/status and the pane stays open.
start_snugchat() {
  local width=${WIDTH:-80} height=${HEIGHT:-25}
  rm -f "$WORK/status"
  t -f /dev/null new-session -d -x "$width" -y "$height" -s main \
    "cd '$WORK' && '$SNUGCHAT' $*; echo \$? > '$WORK/status'; sleep 600"
  t set-option -g status off >/dev/null
}

screen_text() { t capture-pane -p -t main; }
screen_row() { screen_text | sed -n "${1}p"; }
# cells ROW FROM TO: the characters of a row from column FROM to column TO (1-based, inclusive).
cells() {
  local row
  row=$(screen_row "$1")
  row="$row$(printf '%*s' 100 '')"
  printf '%s' "${row:$(($2 - 1)):$(($3 - $2 + 1))}"
}
screen_with_colours() { t capture-pane -p -e -t main; }
cursor() { t display -p -t main '#{cursor_x} #{cursor_y}'; }
keys() { t send-keys -t main "$@"; }

# wait_for TEXT [SECONDS]: until the screen shows TEXT.
wait_for() {
  local deadline=$((SECONDS + ${2:-10}))
  while ! screen_text | grep -qF -- "$1"; do
    if [ $SECONDS -ge $deadline ]; then
      echo "timed out waiting for: $1"; screen_text; return 1
    fi
    sleep 0.1
  done
}

# wait_for_exit [SECONDS]: until snugchat has ended; prints its status.
wait_for_exit() {
  local deadline=$((SECONDS + ${1:-10}))
  while [ ! -s "$WORK/status" ]; do
    [ $SECONDS -ge $deadline ] && { echo "snugchat did not end"; return 1; }
    sleep 0.1
  done
  cat "$WORK/status"
}

check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then
    echo "ok: $1"
  else
    echo "FAILED: $1"; echo "  expected: [$2]"; echo "  actual:   [$3]"
    FAILURES=$((FAILURES + 1))
  fi
}

# check_cells DESCRIPTION EXPECTED ROW FROM TO: the cells come to show EXPECTED (the screen is
# read again for a few seconds, so a busy machine's slower redraw is no failure).
check_cells() {
  local deadline=$((SECONDS + 5)) actual
  while actual=$(cells "$3" "$4" "$5"); [ "$actual" != "$2" ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
  done
  check "$1" "$2" "$actual"
}

# check_cursor DESCRIPTION "X Y": the cursor comes to stand there (0-based, as tmux reports it).
check_cursor() {
  local deadline=$((SECONDS + 5)) actual
  while actual=$(cursor); [ "$actual" != "$2" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  check "$1" "$2" "$actual"
}

check_contains() {  # check_contains DESCRIPTION NEEDLE HAYSTACK
  if [[ "$3" == *"$2"* ]]; then echo "ok: $1"; else
    echo "FAILED: $1"; echo "  [$2] not in:"; echo "$3" | head -30
    FAILURES=$((FAILURES + 1))
  fi
}

finish() {
  [ "$FAILURES" -eq 0 ] && { echo "all checks passed"; exit 0; }
  echo "$FAILURES check(s) failed"; exit 1
}

use_script() { cp "${1:-$SOURCE_DIR/snugchat.dat}" "$WORK/snugchat.dat"; }
