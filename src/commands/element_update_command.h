#pragma once
// The element update from the command line (tarvik --update-elements): what F9 does, without
// the screen and with the overwrite question answered yes.

#include <ostream>
#include <string_view>

inline constexpr int UPDATE_ALL_FOUND_STATUS = 0;
inline constexpr int UPDATE_SOME_MISSING_STATUS = 1;
// A file missing, or the element file not written.
inline constexpr int UPDATE_FILE_PROBLEM_STATUS = 2;

inline constexpr std::string_view UPDATE_NO_LIST_MESSAGE
    = "tarvik: cannot read TARV_LST.DAT, the selection list; tarv.dat is unchanged\n";
inline constexpr std::string_view UPDATE_NO_KEP_LOG_MESSAGE
    = "tarvik: cannot read kep.log, the two-line element file; tarv.dat is unchanged\n";
inline constexpr std::string_view UPDATE_NOTHING_FOUND_MESSAGE
    = "tarvik: none of the satellites of TARV_LST.DAT is in kep.log; tarv.dat is unchanged\n";
// With what is wrong with the file and where.
inline constexpr const char* UPDATE_KEP_LOG_NOT_WHOLE_FORMAT
    = "tarvik: kep.log is not a whole element file (%s); tarv.dat is unchanged\n";
inline constexpr std::string_view UPDATE_NOT_WRITTEN_MESSAGE
    = "tarvik: could not write tarv.dat; the old file is unchanged\n";

// Rebuilds the element file of the working directory from kep.log through the selection list.
// Standard output gets what F9 shows without its beeps: the count of list entries, then for
// each entry its progress line and, for one not copied, its note, and a final line end. A
// problem with a file goes to err. Returns UPDATE_ALL_FOUND_STATUS when every entry was copied,
// UPDATE_SOME_MISSING_STATUS when some were not (the file is written with the others; when the
// list named satellites and none was found, it is left as it was and err says so), and
// UPDATE_FILE_PROBLEM_STATUS, with the element file as it was, when the list or kep.log
// cannot be read, kep.log holds messages and is not whole, or the new file cannot be written.
int run_element_update_command(std::ostream& out, std::ostream& err);
