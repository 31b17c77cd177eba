#pragma once
// The element update: the element file "tarv.dat" rebuilt from "kep.log", with the satellites
// of the selection list in the list's order, each under its display name and with its
// frequency. It runs on the text screen; the caller loads the element file again afterwards.
//
// kep.log holds two-line element sets or orbit mean-element messages (CSV or JSON), told apart
// by its content. A two-line set is copied as it stands; a message is written as the two
// element lines it stands for. A message file is read to its end once and must be whole.

#include "setup/kep_log.h"
#include "setup/selection_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The name the update writes the element file under when there is none yet.
inline constexpr std::string_view ELEMENT_FILE_WRITE_NAME = "tarv.dat";

inline constexpr std::string_view OVERWRITE_QUESTION
    = "\nTARV.DAT already exists.  OK to overwrite (Y/N)?  ";
inline constexpr std::string_view KEP_LOG_MISSING_MESSAGE
    = "\nCan't open KEP.LOG\n\nPress Any Key to Continue\n";
inline constexpr std::string_view ELEMENT_FILE_NOT_WRITTEN_MESSAGE
    = "\nCan't open TARV.DAT\n\nPress Any Key to Continue\n";
inline constexpr const char* PROGRESS_LINE_FORMAT = "\n%12s  %8s  %12s";
inline constexpr std::string_view NOT_FOUND_NOTE = " **  NOT FOUND -- CHECK SPELLING  **";
inline constexpr std::string_view INCOMPLETE_NOTE = " **  INCOMPLETE ELEMENT SET  **";
inline constexpr std::string_view CATALOGUE_NUMBER_TOO_LARGE_NOTE
    = " **  CATALOGUE NUMBER TOO LARGE  **";
// The notes of a message that cannot be written, with the OMM name of the field at fault.
inline constexpr const char* FIELD_MISSING_NOTE_FORMAT = " **  INCOMPLETE RECORD: NO %s  **";
inline constexpr const char* NOT_A_NUMBER_NOTE_FORMAT = " **  NOT A NUMBER: %s  **";
inline constexpr const char* OUT_OF_RANGE_NOTE_FORMAT = " **  OUT OF RANGE: %s  **";
// A kep.log of messages that is not whole, with what is wrong and where.
inline constexpr const char* KEP_LOG_NOT_WHOLE_FORMAT
    = "\nKEP.LOG is not whole (%s):  TARV.DAT is left as it was.\n\nPress Any Key to Continue\n";
inline constexpr std::string_view NOTHING_FOUND_MESSAGE
    = "\n\nNone of these satellites is in KEP.LOG:  TARV.DAT is left as it was.";
inline constexpr std::string_view UPDATE_DONE_MESSAGE = "\n\nPress any key to continue...";

struct ElementUpdate {
    // The new element file: for each entry found, in the list's order, its display name and
    // CR LF, the two element lines as kep.log has them, its frequency text and CR LF.
    std::string element_file;
    std::vector<SetSearch> results; // one per list entry
    // One per list entry: what follows its progress line, empty for one copied.
    std::vector<std::string> notes;
    // Empty when kep.log was whole; otherwise what is wrong with it, and nothing else is set.
    std::string fault;
};

// The update's work on the list and a two-line kep.log, read from its first line once for each
// entry; nothing is written. An element line that ends the file without a line end is given
// CR LF, so the record keeps its four lines.
ElementUpdate build_element_file(const SelectionList& list, KepLogReader& kep_log);
// The same for kep.log's bytes in whichever format they are. For messages, each entry takes the
// first record whose OBJECT_NAME begins with its source name (case counting), as a name line is
// matched; a record that cannot be written gets its note and is left out.
ElementUpdate build_element_file(const SelectionList& list, std::string_view kep_log_bytes);

// build_element_file on the working directory's kep.log, in whichever format it is, read as a
// stream; nothing when it cannot be opened.
std::optional<ElementUpdate> build_element_file_from_kep_log(const SelectionList& list);

// True when the list named satellites and none of them was copied: the update then leaves the
// element file as it was. A list of no entries is not that case: its empty file is what was
// asked for.
bool nothing_found(const ElementUpdate& update);

// An entry's line of the progress report: "\n%12s  %8s  %12s" with its source name, display
// name and frequency text.
std::string progress_line(const SelectionEntry& entry);

// What follows the progress line of an entry that was not copied: NOT_FOUND_NOTE or
// INCOMPLETE_NOTE; empty for one that was.
std::string_view missing_set_note(SetSearch result);

// Replaces the element file with the bytes once they are all written; false, and the old file
// whole, when that fails.
bool write_element_file(std::string_view bytes);

// The message for an update whose kep.log is not whole.
std::string kep_log_not_whole_message(const ElementUpdate& update);

// F9's update on the text screen: loads the selection list, asks before overwriting an existing
// element file (one key, echoed: N or n ends the update, any other key needs one more key),
// builds the new file from kep.log with a progress line for each entry (two beeps and a note for
// one not copied), writes it, and waits for a key. When no listed satellite was copied the file
// is not written: a beep and NOTHING_FOUND_MESSAGE after the progress lines. A missing list or
// kep.log, a kep.log of messages that is not whole, or a write that fails, is reported with a
// beep and a wait for a key, and the element file stays as it was.
void run_element_update();
