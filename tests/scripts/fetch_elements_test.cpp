// scripts/fetch-elements against a local HTTP server on 127.0.0.1 serving files made here: kep.log
// is replaced only when every download is complete and holds whole, valid element sets. Nothing
// here reaches beyond this machine.

#include "support/file_bytes.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The build passes the source directory in as a macro. The script, the sample data and the server
// are all found from it, not from the directory the tests run in.
const std::string SOURCE_DIR = TARVIK_SOURCE_DIR;
// Stands for the file from an earlier run. A test that expects a refusal compares kep.log with
// this text byte for byte.
const std::string OLD_KEP_LOG = "OLD\r\n1 old\r\n2 old\r\n";

// The server of tests/scripts/element_server.py, started on a free port for the test's scope.
class ElementServer {
public:
    // Starts the server as a child process and blocks until it has printed its port line or closed
    // its output, so url() can be used as soon as the constructor returns.
    explicit ElementServer(const std::filesystem::path& root)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            std::abort();
        pid_ = ::fork();
        // The child sends its standard output into the pipe and becomes the server. execlp returns
        // only when it fails, and _exit then ends the child without running the exit handlers or
        // flushing the buffers it copied from the test program.
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            const std::string script = SOURCE_DIR + "/tests/scripts/element_server.py";
            ::execlp("python3", "python3", script.c_str(), root.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        // The server's first line is its port; an empty read means it could not start.
        std::string line;
        char c = 0;
        // Reads byte by byte up to the line end. The parent has closed its own write end above,
        // otherwise a child that dies early would never give an end of file and this loop would
        // hang.
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            line += c;
        ::close(fds[0]);
        port_ = line;
    }
    // Waiting after the signal reaps the child and makes sure the server has gone before the
    // fixture's directories are destroyed.
    ~ElementServer()
    {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // A copy would signal and wait for the same process a second time.
    ElementServer(const ElementServer&) = delete;
    ElementServer& operator=(const ElementServer&) = delete;

    // Tells only whether a port was read at the start; a server that stops later still counts as
    // running.
    bool running() const { return !port_.empty(); }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + port_ + path; }

private:
    pid_t pid_ = -1;
    std::string port_;
};

// The first n lines of the sample kep.log, each with its CR LF.
std::string sample_lines(std::size_t first, std::size_t count)
{
    const std::string kep_log = file_bytes(SOURCE_DIR + "/data/kep.log");
    std::size_t start = 0;
    for (std::size_t i = 0; i < first; ++i)
        start = kep_log.find("\r\n", start) + 2;
    std::size_t end = start;
    for (std::size_t i = 0; i < count; ++i)
        end = kep_log.find("\r\n", end) + 2;
    return kep_log.substr(start, end - start);
}

// Takes the text by value, so the caller's string keeps its line ends.
std::string without_cr(std::string text)
{
    std::erase(text, '\r');
    return text;
}

// A group as the source serves it with FORMAT=csv.
const std::string STATIONS_CSV
    = "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
      "ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,NORAD_CAT_ID,"
      "ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\r\n"
      "ISS (ZARYA),1998-067A,2018-01-20T21:33:14.841216,15.5419008,.0003646,51.6424,32.9776,"
      "28.7227,39.5332,0,U,25544,999,9561,.00003855,.00002078,0\r\n";
// Another group: LF line ends, the catalogue number in the first column, a quoted name.
const std::string NEW_CSV
    = "NORAD_CAT_ID,OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,"
      "RA_OF_ASC_NODE,ARG_OF_PERICENTER,MEAN_ANOMALY,EPHEMERIS_TYPE,CLASSIFICATION_TYPE,"
      "ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR,MEAN_MOTION_DOT,MEAN_MOTION_DDOT\n"
      "100000,\"OBJECT A, DEB\",2026-150A,2026-12-20T06:00:00.123456,14.122475341234,.00144512,"
      "99.123812,356.169349,24.061549,336.122851,0,U,12,46112,.0000834771,.00000107,0\n";
// That row in the first group's columns.
const std::string NEW_ROW_JOINED
    = "\"OBJECT A, DEB\",2026-150A,2026-12-20T06:00:00.123456,14.122475341234,.00144512,"
      "99.123812,356.169349,24.061549,336.122851,0,U,100000,12,46112,.0000834771,.00000107,0\r\n";

// Each test gets its own server, a directory of files to serve and a working directory with an old
// kep.log. The server is already running when SetUp writes the files, so it has to read them when
// they are asked for.
class FetchElements : public testing::Test {
protected:
    void SetUp() override
    {
        // Two real sets (the space station, Hubble) and a third (NOAA 18), as CelesTrak serves
        // them but for the line ends, which the second has as LF with a blank line at its end.
        served.write("stations.tle", sample_lines(0, 6));
        served.write("weather.tle", without_cr(sample_lines(6, 3)) + "\n");
        // Five lines are one whole set and the first two lines of the next.
        served.write("cut.tle", sample_lines(0, 5));
        std::string bad_checksum = sample_lines(0, 3);
        // Turns 9992 into 8992. The digit sum drops by 1 while the checksum, the last digit 2,
        // stays, so the two no longer agree.
        bad_checksum[bad_checksum.find("9992")] = '8'; // the ISS's line 1 ends "9992"
        served.write("bad_checksum.tle", bad_checksum);
        served.write("page.html",
            "<!DOCTYPE html>\n<html><head><title>Error</title></head>\n"
            "<body>No GP data found</body></html>\n");
        served.write("empty.tle", "");
        served.write("stations.csv", STATIONS_CSV);
        served.write("new.csv", NEW_CSV);
        // The last 30 characters hold the line end, the last four fields and one digit of
        // ELEMENT_SET_NO. The row then ends in "25544,99", which leaves 13 of 17 fields.
        served.write("cut.csv", STATIONS_CSV.substr(0, STATIONS_CSV.size() - 30));
        std::string bad_number = STATIONS_CSV;
        // The row keeps its 17 fields, so only the check of the number itself can refuse it.
        bad_number.replace(bad_number.find("15.5419008"), 10, "15.5x");
        served.write("bad_number.csv", bad_number);
        served.write("header_only.csv", STATIONS_CSV.substr(0, STATIONS_CSV.find('\n') + 1));
        work.write("kep.log", OLD_KEP_LOG);
    }

    // The paths the server was asked for, in order.
    std::vector<std::string> requests() const
    {
        // The log lies in the served directory, one path to a line.
        std::vector<std::string> paths;
        std::istringstream log(served.read("requests.log"));
        for (std::string line; std::getline(log, line);)
            paths.push_back(line);
        return paths;
    }

    ProgramResult fetch(const std::vector<std::string>& paths)
    {
        std::vector<std::string> urls;
        for (const std::string& path : paths)
            urls.push_back(server.url(path));
        return fetch_urls(urls);
    }
    ProgramResult fetch_urls(const std::vector<std::string>& urls)
    {
        ProgramRequest request;
        request.binary = SOURCE_DIR + "/scripts/fetch-elements";
        request.args = urls;
        request.working_dir = work.path();
        // Straight to the local server, whatever proxy the machine is set up with.
        request.environment = { { "http_proxy", std::nullopt }, { "HTTP_PROXY", std::nullopt },
            { "https_proxy", std::nullopt }, { "HTTPS_PROXY", std::nullopt },
            { "all_proxy", std::nullopt }, { "ALL_PROXY", std::nullopt },
            { "no_proxy", "127.0.0.1" }, { "NO_PROXY", "127.0.0.1" } };
        return run_program(request);
    }

    // The order of these members matters: the server is given the path of served, so served must
    // exist first, and in destruction the server stops before either directory goes.
    TempDir served;
    TempDir work;
    ElementServer server { served.path() };
};

TEST_F(FetchElements, CompleteDownloadsReplaceKepLogJoinedWithCrLf)
{
    // Without a port the addresses would be useless, so the test ends here instead of failing in
    // every case.
    ASSERT_TRUE(server.running());
    struct Case {
        const char* why;
        std::vector<std::string> paths;
        std::string kep_log;
        const char* said;
    };
    // The second case asks for the weather file first and expects its set first: 3 + 6 lines make
    // 3 sets.
    const std::array cases {
        Case { "one good file", { "/stations.tle" }, sample_lines(0, 6),
            "fetch-elements: kep.log holds 2 element sets from 1 download(s)\n" },
        Case { "two files joined in order, LF lines and a blank line made whole",
            { "/weather.tle", "/stations.tle" }, sample_lines(6, 3) + sample_lines(0, 6),
            "fetch-elements: kep.log holds 3 element sets from 2 download(s)\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The cases share one directory, so each must start from the old file and not from the
        // result of the case before.
        work.write("kep.log", OLD_KEP_LOG);
        const ProgramResult r = fetch(c.paths);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.said);
        EXPECT_EQ(work.read("kep.log"), c.kep_log);
        // The script's temporary file must not be left behind after a success.
        EXPECT_FALSE(std::filesystem::exists(work.path() / "kep.log.fetch~"));
    }
}

TEST_F(FetchElements, AnythingLessLeavesTheOldKepLog)
{
    ASSERT_TRUE(server.running());
    struct Case {
        const char* why;
        std::vector<std::string> paths;
        const char* reason; // part of what the script says
    };
    // The last case shows that a good first download is not kept when a later one fails.
    const std::array cases {
        Case { "a download cut short", { "/short/stations.tle" }, "download of" },
        Case { "a file that ends inside a set", { "/cut.tle" }, "ends inside the set of \"HST\"" },
        Case { "an HTML error page", { "/page.html" }, "error page" },
        Case { "a server that fails", { "/fail" }, "500" },
        Case { "a file that is not there", { "/missing.tle" }, "404" },
        Case { "a wrong checksum", { "/bad_checksum.tle" }, "line 1 after \"ISS (ZARYA)\"" },
        Case { "no set at all", { "/empty.tle" }, "no element set" },
        Case { "one good download and one that fails", { "/stations.tle", "/fail" }, "500" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ProgramResult r = fetch(c.paths);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        // The statement that nothing changed must be the last thing said, after the reason.
        EXPECT_TRUE(r.err.ends_with("fetch-elements: kep.log is unchanged\n")) << r.err;
        EXPECT_EQ(work.read("kep.log"), OLD_KEP_LOG);
    }
}

TEST_F(FetchElements, TheFileTheProgramReadsIsReplacedWhateverTheCaseOfItsName)
{
    ASSERT_TRUE(server.running());
    // The lower-case file goes first, so that KEP.LOG is the only candidate. The final check needs
    // a file system that tells the two names apart.
    std::filesystem::remove(work.path() / "kep.log");
    work.write("KEP.LOG", OLD_KEP_LOG);
    const ProgramResult r = fetch({ "/stations.tle" });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(work.read("KEP.LOG"), sample_lines(0, 6));
    EXPECT_FALSE(std::filesystem::exists(work.path() / "kep.log"));
}

TEST_F(FetchElements, CsvGroupsAreJoinedUnderOneHeaderIntoAKepLogTheProgramReads)
{
    ASSERT_TRUE(server.running());
    const ProgramResult r = fetch({ "/stations.csv", "/new.csv" });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "fetch-elements: kep.log holds 2 OMM records (CSV) from 2 download(s)\n");
    // The second header is dropped and its row rearranged to the first file's columns: the
    // catalogue number moves from first to twelfth place, and LF becomes CR LF.
    EXPECT_EQ(work.read("kep.log"), STATIONS_CSV + NEW_ROW_JOINED);
    EXPECT_EQ(requests(), (std::vector<std::string> { "/stations.csv", "/new.csv" }));

    work.write("tarv_lst.dat", "OBJECT A\r\nOBJ-A\r\n437.1\r\nISS\r\nISS\r\n145.8\r\n");
    const ProgramResult update = run_tarvik({ "--update-elements" }, work.path());
    EXPECT_EQ(update.status, 0) << update.out << update.err;
    // Catalogue number 100000 needs six digits where the line has five places, so it is written
    // A0000, with A for 10. The epoch 20 December 2026, 06:00:00.123456 is day 354 plus 0.25 plus
    // 0.123456 / 86400, hence 26354.25000143.
    EXPECT_NE(
        work.read("tarv.dat").find("OBJ-A\r\n1 A0000U 26150A   26354.25000143 "), std::string::npos)
        << work.read("tarv.dat");

    // A local file is read as it stands.
    work.write("kep.log", OLD_KEP_LOG);
    const ProgramResult local
        = fetch_urls({ "file://" + (served.path() / "stations.csv").string() });
    EXPECT_EQ(local.status, 0) << local.err;
    EXPECT_EQ(work.read("kep.log"), STATIONS_CSV);
}

TEST_F(FetchElements, AnAnswerThatIsNotOkStopsTheRunAtOnce)
{
    ASSERT_TRUE(server.running());
    struct Case {
        const char* why;
        std::vector<std::string> paths;
        std::vector<std::string> asked; // what the server saw
        const char* reason;
    };
    // In the redirect case the first download succeeds, yet /new.csv is never asked for and the
    // group already fetched does not reach kep.log.
    const std::array cases {
        Case { "a client blocked", { "/status/403", "/stations.csv" }, { "/status/403" },
            "answered HTTP 403" },
        Case { "a redirect is not followed", { "/stations.csv", "/status/301", "/new.csv" },
            { "/stations.csv", "/status/301" }, "answered HTTP 301, a redirect" },
        Case { "too many requests", { "/status/429" }, { "/status/429" }, "at most once an hour" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // One server answers all the cases, so the log is emptied for requests() to give this
        // case's paths alone.
        served.write("requests.log", "");
        const ProgramResult r = fetch(c.paths);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("not retried"), std::string::npos) << r.err;
        EXPECT_TRUE(r.err.ends_with("fetch-elements: kep.log is unchanged\n")) << r.err;
        EXPECT_EQ(work.read("kep.log"), OLD_KEP_LOG);
        EXPECT_EQ(requests(), c.asked);
    }
}

TEST_F(FetchElements, CsvThatIsNotWholeOrMixedKindsLeaveTheOldKepLog)
{
    ASSERT_TRUE(server.running());
    struct Case {
        const char* why;
        std::vector<std::string> paths;
        const char* reason;
    };
    // Rows are counted within each file with the header as row 1: the bad number is in row 2 of
    // the second file, although it would be the third line of a joined one.
    const std::array cases {
        Case {
            "a last row cut short", { "/cut.csv" }, "row 2: 13 fields where the header names 17" },
        Case { "a field that is not a number", { "/stations.csv", "/bad_number.csv" },
            "row 2 (\"ISS (ZARYA)\"): MEAN_MOTION is not a number" },
        Case { "a header and no row", { "/header_only.csv" }, "no OMM record" },
        Case { "two-line sets and OMM in one run", { "/stations.tle", "/stations.csv" },
            "one run takes one kind" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ProgramResult r = fetch(c.paths);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_TRUE(r.err.ends_with("fetch-elements: kep.log is unchanged\n")) << r.err;
        EXPECT_EQ(work.read("kep.log"), OLD_KEP_LOG);
    }
}

TEST_F(FetchElements, TheHelpAsksForEachGroupAtMostOnceAnHour)
{
    // Nothing is downloaded here, so the test does not ask whether the server runs. fetch() would
    // turn the option into an address.
    const ProgramResult r = fetch_urls({ "--help" });
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("FORMAT=csv"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("at most once an hour"), std::string::npos) << r.out;
    EXPECT_EQ(work.read("kep.log"), OLD_KEP_LOG);
}

} // namespace
