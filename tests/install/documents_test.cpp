// The documents installed with the program: the man page lists every option of --help and is
// clean for mandoc's checker; the desktop entry is clean for desktop-file-validate and starts
// the program in the user's folder.

#include "support/file_bytes.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>

namespace {

const std::string MAN_PAGE = std::string(TARVIK_SOURCE_DIR) + "/docs/tarvik.1";
const std::string FETCH_MAN_PAGE = std::string(TARVIK_SOURCE_DIR) + "/docs/tarvik-fetch-elements.1";
const std::string DESKTOP_ENTRY = std::string(TARVIK_SOURCE_DIR) + "/packaging/tarvik.desktop";
// --help has more than twenty options; fewer found means the reading went wrong.
constexpr std::size_t FEWEST_OPTIONS = 20;

ProgramResult run_tool(const std::string& binary, std::vector<std::string> args)
{
    ProgramRequest request;
    request.binary = binary;
    request.args = std::move(args);
    // Plain ASCII hyphens, no terminal formatting, and lines long enough for every option.
    request.environment
        = { { "LC_ALL", "C" }, { "MANWIDTH", "100" }, { "MANPAGER", "cat" }, { "PAGER", "cat" } };
    return run_program(request);
}

// Every option named in a text: a word that begins with "-" or "--" and a letter.
std::set<std::string> options_in(const std::string& text)
{
    static const std::regex option { "(^|[\\s,(\\[])(--?[a-z][a-z-]*[a-z])" };
    std::set<std::string> options;
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
        options.insert((*it)[2]);
    return options;
}

TEST(ManPage, ShowsEveryOptionThatHelpLists)
{
    const TempDir dir;
    const ProgramResult help = run_tarvik({ "--help" }, dir.path());
    ASSERT_EQ(help.status, 0);
    const ProgramResult page = run_tool("/usr/bin/man", { "-l", MAN_PAGE });
    ASSERT_EQ(page.status, 0) << page.err;
    const std::set<std::string> help_options = options_in(help.out);
    const std::set<std::string> page_options = options_in(page.out);
    EXPECT_GE(help_options.size(), FEWEST_OPTIONS) << help.out;
    for (const std::string& option : help_options)
        EXPECT_TRUE(page_options.contains(option)) << option << " is missing from the man page";
    for (const std::string& option : page_options)
        EXPECT_TRUE(help_options.contains(option)) << option << " is missing from --help";
}

TEST(ManPage, BothPagesAreCleanForMandocsChecker)
{
    for (const std::string& page : { MAN_PAGE, FETCH_MAN_PAGE }) {
        SCOPED_TRACE(page);
        const ProgramResult lint = run_tool("/usr/bin/mandoc", { "-T", "lint", page });
        EXPECT_EQ(lint.status, 0);
        EXPECT_EQ(lint.out + lint.err, "");
    }
}

TEST(DesktopEntry, IsValidAndStartsTheProgramInTheUsersFolder)
{
    const ProgramResult check = run_tool("/usr/bin/desktop-file-validate", { DESKTOP_ENTRY });
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out + check.err, "");
    const std::string entry = file_bytes(DESKTOP_ENTRY);
    EXPECT_NE(entry.find("\nExec=tarvik --user-dir\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=tarvik\n"), std::string::npos) << entry;
}

} // namespace
