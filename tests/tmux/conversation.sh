#!/usr/bin/env bash
# A short conversation in the bar scene: the picture, a greeting typed and wrapped in Rufus's box,
# a line edited with the cursor keys, BYE and what the terminal is left with.
source "$(dirname "$0")/lib.bash" "$@"

cat > "$WORK/snugchat.dat" <<'SCRIPT'
1
Good evening, and welcome to the finest little bar in town.
NOMATCH
1
I see.

HELLO
1
Hello to you too. Pull up a stool and tell me all about it.
SCRIPT

start_snugchat --seed 1 --delay 10
wait_for "in town." || exit 1
sleep 0.3
screen=$(screen_text)
check_cells "Rufus's box title" "┌─Rufus───" 1 46 55
check_cells "the user's box title" "┌─You───" 14 46 53
check_cells "Rufus's eyes" "█▀█Θ    Θ ▀█" 5 29 40
check_cells "the counter top" "$(printf '█%.0s' $(seq 44))" 16 1 44
# The greeting wraps between words inside the box: 29 characters on its first row.
check_cells "greeting row 1" "│ Good evening, and welcome to   " 2 46 78
check_cells "greeting row 2" "│ the finest little bar in town." 3 46 77
check_cells "right border untouched" "│" 2 80 80
check_cursor "cursor in the user's window" "47 14"

# Colours as set by the program, never the terminal's defaults.
colours=$(screen_with_colours)
check_contains "red stool seats" $'\e[31m' "$(echo "$colours" | sed -n 19p)"
check_contains "brown bottles" $'\e[33m' "$(echo "$colours" | sed -n 3p)"
check_contains "blue eyes on brown" $'\e[43m▀\e[33m█\e[34mΘ' "$(echo "$colours" | sed -n 5p)"

# Edit: type "hxllo", go Home, Right, Delete the x, then insert nothing but overwrite: "hllo";
# End, Backspace and type "o" again; Left twice and overwrite.
keys 'hxllo' Home Right Delete
sleep 0.2
check_cells "after Delete" "│ hllo " 15 46 52
check_cursor "cursor stays on the deleted cell" "48 14"
keys End BSpace
sleep 0.2
check_cells "after Backspace" "│ hll  " 15 46 52
keys 'o' Home 'HE' End
sleep 0.2
check_cells "after Home and overwrite" "│ HElo " 15 46 52
keys BSpace BSpace 'LLO' Enter
# Keys typed while Rufus types wait their turn.
keys 'q' 'u' 'i' 'z'
wait_for "│ it. " || exit 1
sleep 0.2
check_cells "answer below the greeting" "│ Hello to you too." 4 46 64
check_cells "typed ahead while he typed" "│ quiz" 16 46 51
check_cursor "the typed-ahead line continues" "51 15"
keys BSpace BSpace BSpace BSpace

keys 'bye' Enter
check "exit status" "0" "$(wait_for_exit)"
blank=$(screen_text | head -17 | tr -d ' \n')
check "the screen is blank" "" "$blank"
check_cursor "cursor at column 1 of row 18" "0 17"
log=$(tr -d '\r' < "$WORK/snugchat.log")
check_contains "transcript holds the edited line" "Human> HELLO " "$log"
check_contains "transcript ends with the goodbye" "RUFUS> Nice chatting with you" "$log"
finish
