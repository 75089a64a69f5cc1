// The scene as text: the 25 rows with trailing blanks removed, as a dump
// or a terminal shows them before any title is lit.
#pragma once

namespace carols_test {

// The screen that the first scene test compares whole with its dump, so one glyph or column out of
// place fails it. Each of the 24 lines is one row, 79 columns wide: column 80 is blank and drops
// out with the trailing blanks. The glyphs are UTF-8, while tree_rows holds the same picture in
// code page 437, so byte 0x13 there is ‼ here and 0x89 is ë. A backslash is written twice in the
// source but fills one column, which makes the branch rows look wider than they are. Colours are
// not recorded here; the other scene tests check them by attribute.
inline constexpr const char* golden_scene =
    "╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬\n"
    "╬╬███████████████████████████████████████████████████████████████████████████╬╬\n"
    "╬╬██                                                                       ██╬╬\n"
    "╬╬██                                  «»                                   ██╬╬\n"
    "╬╬██                                  /\\                                   ██╬╬\n"
    "╬╬██                                 //\\\\                                  ██╬╬\n"
    "╬╬██                                //‼‼\\\\                                 ██╬╬\n"
    "╬╬██                               ///‼‼\\\\\\                                ██╬╬\n"
    "╬╬██                              ///‼‼‼‼\\\\\\                               ██╬╬\n"
    "╬╬██                             Silent Night                              ██╬╬\n"
    "╬╬██                            The First Noël                             ██╬╬\n"
    "╬╬██                           Joy to the World                            ██╬╬\n"
    "╬╬██                         Angels We have Heard                          ██╬╬\n"
    "╬╬██                       Oh Come, All Ye Faithful                        ██╬╬\n"
    "╬╬██                     Oh, Little Town of Bethlehem                      ██╬╬\n"
    "╬╬██                   It Came Upon the  Midnight Clear                    ██╬╬\n"
    "╬╬██                                 ╠╬╬╣                                  ██╬╬\n"
    "╬╬██                                ═╩╩╩╩═                                 ██╬╬\n"
    "╬╬██                                                                       ██╬╬\n"
    "╬╬██  M e r r y   C h r i s t m a s   a n d   H a p p y   N e w   Y e a r  ██╬╬\n"
    "╬╬██           From the Staff and Management of ORRERY                     ██╬╬\n"
    "╬╬██         Press space to toggle sound or ESC to exit program.           ██╬╬\n"
    "╬╬███████████████████████████████████████████████████████████████████████████╬╬\n"
    "╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬╬\n";

}  // namespace carols_test
