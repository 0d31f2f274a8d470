#!/usr/bin/env bash
# The bar without colour (NO_COLOR): the picture keeps its shape. Rufus's dark grey hair and the
# outline of his head stay, his brown face is lit (reverse) with his eyes, nose and mouth dark on
# it, and the cells drawn in their own background's colour (a brown block on brown, the stools'
# light grey legs) are lit cells.
source "$(dirname "$0")/lib.bash" "$@"

cat > "$WORK/snugchat.dat" <<'SCRIPT'
1
Hello there.
SCRIPT

t -f /dev/null new-session -d -x 80 -y 25 -s main "cd '$WORK' && NO_COLOR=1 '$SNUGCHAT' --seed 1 --delay 0; echo \$? > status; sleep 600"
wait_for "Hello there." 5 || exit 1
check_cells "his hair" "▄██████████▄" 3 29 40
check_cells "the outline of his head" "██▀      ▀██" 4 29 40
check_cells "his eyes" "█▀ Θ    Θ ▀█" 5 29 40

colours=$(screen_with_colours)
if echo "$colours" | grep -qE $'\e\\[[0-9;]*(3[0-7]|4[0-7]|9[0-7])m'; then
  check "no colour codes" "none" "some"
else
  check "no colour codes" "none" "none"
fi
# tmux writes each change of rendition where it falls in the row.
check_contains "his face is lit" $'██\e[7m▀      ▀\e[0m' "$(echo "$colours" | sed -n 4p)"
check_contains "his eyes are dark on his lit face" $'█\e[7m▀ Θ    Θ ▀\e[0m' \
  "$(echo "$colours" | sed -n 5p)"
check_contains "the stools' legs" $'█\e[7m  \e[0m' "$(echo "$colours" | sed -n 20p)"
keys 'bye' Enter
check "exit status" "0" "$(wait_for_exit)"
finish
