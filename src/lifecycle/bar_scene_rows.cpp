// The bar: a shelf of bottles on the left, Rufus behind the counter, two stools, and the two
// framed boxes on the right, his above and the user's below. Drawn once, straight into the screen
// cells, after the script has loaded.
//
// The picture is kept here as it looks: each row of characters as UTF-8 text, each row of
// attributes as one letter a cell (the key is in bar_scene.cpp).
#include "lifecycle/bar_scene_rows.h"

namespace snug::lifecycle {

// Index 0 is screen row 1, and the glyph at position n of a row stands in column n, so spaces
// count as cells too. Count glyphs, not bytes: █ takes three bytes in UTF-8, so the size() of row
// 1 is well above 80. The two Θ in row 5 must stay in columns 32 and 37, because blink writes at
// fixed offsets: 4 * 160 + 31 * 2 = 702 and 4 * 160 + 36 * 2 = 712. Keep the comma after each row:
// without it two literals join into one view and the 25th is left empty, which still compiles.
const std::array<std::string_view, 25> bar_scene_characters = {
    "█                     █                      ┌─Rufus───────────────────────────┐",
    "█ █   █   █  █  █  █  █                      │                                 │",
    "█▐█▌ ▐█▌ ▐█▌▐█▌▐█▌▐█▌ █     ▄██████████▄     │                                 │",
    "█▐█▌ ▐█▌ ▐█▌▐█▌▐█▌▐█▌ █     ██▀      ▀██     │                                 │",
    "███████████████████████     █▀█Θ    Θ ▀█     │                                 │",
    "█                     █     █▄░ █∙∙█ ░▄█     │                                 │",
    "█ █   █   █   █    █  █     ██░░────░░██     │                                 │",
    "█▐█▌ ▐█▌ ▐█▌ ▐█▌  ▐█▌ █       ░░░░░░░░       │                                 │",
    "█▐█▌ ▐█▌ ▐█▌ ▐█▌  ▐█▌ █        █             │                                 │",
    "███████████████████████   ▄▄▄▄████████▄▄▄▄   └─────────────────────────────────┘",
    "                        █████████████████ █                                     ",
    "                        █♥█████████████████                                     ",
    "                        ███▌████████████▐█¥                                     ",
    "                        ███▌████████████▐██  ┌─You─────────────────────────────┐",
    "                        ███▌████████████▐██  │                                 │",
    "████████████████████████████████████████████ │                                 │",
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░ │                                 │",
    "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░ │                                 │",
    "░░░█████████████░░░░░░░░█████████████░░░░░░░ │                                 │",
    "░░░░░░░░█  ░░░░░░░░░░░░░░░░░░█  ░░░░░░░░░░░░ │                                 │",
    "░░░░░░░░█  ░░░░░░░░░░░░░░░░░░█  ░░░░░░░░░░░░ │                                 │",
    "░░░░░░░░█  ░░░░░░░░░░░░░░░░░░█  ░░░░░░░░░░░░ │                                 │",
    "                                             └─────────────────────────────────┘",
    "                                                                                ",
    "                                                                                ",
};

// The letter at position n colours the glyph at position n of the same row above, so moving a
// glyph usually means editing both tables. These rows are ASCII, one byte a cell. The letters are
// keys, not hex digits: F stands for 0x0F, but b for 0x61, the blue on brown of the eyes. Spaces
// need a letter as well, because a zero attribute would end the copy to the screen early. In row
// 20 the stool leg in columns 9 to 11 is one █ with 7 (0x07) and two spaces with w (0x77), where
// only the background shows.
const std::array<std::string_view, 25> bar_scene_attributes = {
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FF66666666666666666666FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "F666666666666666666666FFFFFF888888888888FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "F666666666666666666666FFFFFF88ddddddddd8FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFF8dnbbbbbbbd8FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFF8dddnkknndd8FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FF66666666666666666666FFFFFFddddrrrrddd8FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "F666666666666666666666FFFFFFFFddddddddFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "F666666666666666666666FFFFFFFFF6nnnnnFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFFFFFFFFFFFF6777777777777776FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFFFFFFFFFF666777777777777ggg6FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFFFFFFFFFF6r67777777777777g66FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFFFFFFFFFF666677777777777766kFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFFFFFFFFFF6666777777777777666FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFFFFFFFFFF66667777777777776666FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "77777777777777777777777777777777777777777777FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "66666666666666666666666666666666666666666666FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "66666666666666666666666666666666666666666666FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "66644444444444446666666644444444444446666666FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "666666667ww6666666666666666667ww666666666666FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "666666667ww6666666666666666667ww666666666666FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "666666667ww6666666666666666667ww666666666666FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
};

}  // namespace snug::lifecycle
