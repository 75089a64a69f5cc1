// The fixed texts of balancer: help box texts, messages, menu items and the
// title screen's lines, written once as data.
#pragma once

#include <array>
#include <string_view>

namespace balancer {

// Help texts 1 to 8, each a list of lines that the program joins with its
// line break when it starts.
inline constexpr std::array<std::array<std::string_view, 4>, 9> help_text_lines{{
    {},
    {"This is the date on your bank statement usually found next", "to the 'ending balance'."},
    {"This is the ending balance on your bank statement -- next", "to the date you just entered."},
    {"You can enter up to fifty deposits not yet credited on ", "your bank statement.  If there aren't any more, just",
     "press [ENTER]."},
    {"Now enter the amount of the deposit made on the date", "you entered."},
    {"You may enter up to 100 checks you've written but which",
     "aren't on your statement.  If there aren't any more, just", "press [ENTER]."},
    {"Enter the amount of that check."},
    {"Type in the balance shown in your checkbook.  You should",
     "already have deducted service charges and added interest", "paid.", " Check your statement for the amounts."},
    {"If you have a printer, this will make a paper record of your account.", "It's superior to the screen summary."},
}};

// Keys as wait_key and poll_key return them.
inline constexpr std::string_view enter_key = "\r";
inline constexpr std::string_view esc_key = "\x1b";

inline constexpr std::string_view numbers_only_text = " Numbers only.  Re-enter last number.";
inline constexpr std::string_view no_commas_text = "No commas.  Re-enter last number.";
inline constexpr std::string_view id_limit_first = "Limit check ID to less than";
inline constexpr std::string_view id_limit_second = "18 characters.  Try again";
inline constexpr std::string_view amount_chars_text = ".-0123456789";

inline constexpr std::string_view no_deposit_message = "     You did not enter a deposit       ";
inline constexpr std::string_view no_amount_message = "     You did not enter an amount       ";
inline constexpr std::string_view press_enter_prompt = "Press [ENTER] to continue";
inline constexpr std::string_view bar_start = " Ledgerwise: ";

// The final options menu: item n stands in row 2n + 2.
struct MenuItem {
  std::string_view number_text;
  std::string_view item_text;
};
inline constexpr std::array<MenuItem, 6> menu_items{{
    {"1. ", "Printout"},
    {"2. ", "Check or change entries"},
    {"3. ", "Add more deposits"},
    {"4. ", "Add more outstanding checks"},
    {"5. ", "Re-run program"},
    {"6. ", "Quit"},
}};

// Title screen: who made this port, and what a reader may do with it.
inline constexpr std::array<std::string_view, 4> credit_lines{
    " A checkbook reconciler for Orrery ",
    " Written by the Orrery programmers ",
    " Brought to today's machines in C++ ",
    " This port (c) 2026 the Orrery project ",
};
inline constexpr std::array<std::string_view, 3> rights_lines{
    " You may copy this program for your own use. ",
    " Please do not sell it, or pass it on ",
    " as part of any other collection. ",
};

// Said when the printer did not take the printout; the entries stay.
inline constexpr std::string_view printer_failed_first = " The printer did not take the summary. ";
inline constexpr std::string_view printer_failed_second = " Nothing is lost: your entries are kept. ";

}  // namespace balancer
