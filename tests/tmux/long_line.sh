#!/usr/bin/env bash
# A line longer than a row of the box titled "You", once the box is full: after ten short
# exchanges a 74-character line is typed, edited with Home, Right, End, Left and Backspace, and
# sent. It stands once, in three consecutive rows, with the conversation scrolled up above it; the
# cursor stands at every step where the next key goes; the transcript holds the edited line.
# The script is named on the command line, from another folder.
source "$(dirname "$0")/lib.bash" "$@"

mkdir "$WORK/scripts"
{
  echo 1
  echo "Evening."
  echo NOMATCH
  echo 14
  for i in $(seq 14); do echo "Answer $i."; done
} > "$WORK/scripts/exchanges.dat"

start_snugchat --seed 1 --delay 0 scripts/exchanges.dat
wait_for "Evening." || exit 1
for i in $(seq 10); do
  keys "hi $i" Enter
  wait_for "│ hi $i " 5 || exit 1
done
check_cursor "after ten exchanges the input starts on the bottom row" "47 21"

typed='I would like a pint of your best bitterr and a bag of crisps please, Rufus'
sent='I would like a pint of your best bitter and a bag of crisps please, Rufus'
check "the line typed is 74 characters" "74" "${#typed}"
keys "$typed"
# window rows 6 to 8 are screen rows 20 to 22, columns 48 to 79
check_cells "typed: its first row" "${typed:0:32}" 20 48 79
check_cells "typed: its second row" "${typed:32:32}" 21 48 79
check_cells "typed: its third row" "${typed:64}                      " 22 48 79
check_cells "typed: the last exchange just above it" "hi 10 " 19 48 53
check_cells "typed: the one before above that" "hi 9 " 18 48 52
check_cursor "typed: the cursor just after the text" "57 21"

keys Home
check_cursor "Home: the line's first character" "47 19"
keys Right Right Right
check_cursor "three Right" "50 19"
keys End
check_cursor "End: just after the text" "57 21"
keys $(printf 'Left %.0s' $(seq 34))
check_cursor "34 Left: after the doubled r, on the second row" "55 20"
keys BSpace
check_cells "Backspace: the second row closes up" "${sent:32:32}" 21 48 79
check_cells "Backspace: the third row closes up" "${sent:64}                       " 22 48 79
check_cells "Backspace: the first row as it was" "${sent:0:32}" 20 48 79
check_cursor "Backspace: where the removed r stood" "54 20"
keys End
check_cursor "End again" "56 21"
keys Enter
wait_for "Answer" 5 || true
sleep 0.3
check_cells "sent: its first row, one row up" "${sent:0:32}" 19 48 79
check_cells "sent: its second row" "${sent:32:32}" 20 48 79
check_cells "sent: its third row" "${sent:64}                       " 21 48 79
check_cells "sent: the last exchange still above it" "hi 10 " 18 48 53
check "the line stands once" "1" "$(screen_text | grep -c 'I would like a pint')"
check_cursor "the next input starts below it" "47 21"

keys 'bye' Enter
check "exit status" "0" "$(wait_for_exit)"
check "no transcript beside the script" "no" "$([ -e "$WORK/scripts/snugchat.log" ] && echo yes || echo no)"
check_contains "transcript holds the edited line" "Human> $sent "$'\n' "$(tr -d '\r' < "$WORK/snugchat.log")"
finish
