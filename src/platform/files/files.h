#pragma once
// The program's files in its working directory. Names are matched without regard to case, as
// on DOS: opening an existing file finds it whatever the case of its name;
// a new file gets the name as the program writes it.
//
// Every rewrite goes to a temporary file made exclusively beside the file it replaces, under a
// name of the form ".tarvik-tmp-PID-XXXXXX" that no file of the user's has, and is renamed into
// place only when it is whole; a failed rewrite leaves the old file as it was and no temporary
// file behind.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// The path of the existing file in the working directory whose name equals name without regard
// to case (an exact match preferred), or nothing.
std::optional<std::filesystem::path> find_file(std::string_view name);

// An open stream that closes itself.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// fopen on find_file's path (binary modes only: "rb"); nullptr when there is no such file.
std::FILE* open_for_reading(std::string_view name);

// The bytes of an open file from offset to its end, or nothing when it cannot be read. The size
// the file has now is taken in one allocation, so a file too big for memory fails at once.
std::optional<std::string> read_from_offset(int fd, std::size_t offset);

// The whole content of a file, or nothing when it cannot be opened or read.
std::optional<std::string> read_whole_file(std::string_view name);

// What a rewrite does with a symbolic link that stands in the file's place.
enum class LinkAtTarget {
    // The link is replaced by the new file, never followed.
    REPLACE,
    // A link the user running the program owns, in a folder that nobody else can write, is
    // followed: the file it points to is replaced (through a temporary file in that file's
    // folder) and the link is kept; when that folder takes no new file, nothing changes. Any
    // other link is replaced, never followed.
    FOLLOW_OWN,
};

// What a rewrite does when no new file can be made beside the old one (a folder whose files
// may be written but that takes no new ones).
enum class WhenNoNewFile {
    FAIL,
    // The existing file (never a link in its place) is written in place, as DOS did; its old
    // content is kept in memory and put back if the rewrite fails.
    WRITE_IN_PLACE,
};

// A file being rewritten as the program goes on. The old file stays as it was until finish()
// puts the new one in its place; a rewrite dropped unfinished (or ended by the program's exit)
// changes nothing and leaves no temporary file.
class FileRewrite {
public:
    FileRewrite(FileRewrite&& other) noexcept;
    FileRewrite& operator=(FileRewrite&& other) noexcept;
    FileRewrite(const FileRewrite&) = delete;
    FileRewrite& operator=(const FileRewrite&) = delete;
    ~FileRewrite();

    // The binary stream the new content is written to; write errors are looked at by finish().
    std::FILE* stream() const { return stream_; }
    // True when the rewrite writes the existing file in place.
    bool in_place() const { return temporary_.empty(); }

    // Puts the new content in place: flushed to the disk and renamed over the old file. True
    // when the whole content is there; on any failure of a write, a flush or the rename the old
    // file is as it was (written in place: its old content is put back) and false is returned.
    // The stream is closed either way.
    bool finish();

private:
    friend std::optional<FileRewrite> start_rewrite(
        std::string_view name, LinkAtTarget links, WhenNoNewFile when_no_new_file);
    FileRewrite() = default;
    void abandon();

    std::FILE* stream_ = nullptr;
    std::filesystem::path destination_; // the file replaced
    std::filesystem::path temporary_; // empty when written in place
    std::string old_bytes_; // in place: the old content
};

// Starts rewriting the file of that name (matched without regard to case; a path with folders
// as it stands). The new file keeps the old one's permissions (0644 for a new one). Nothing
// when it cannot be written at all; then nothing has changed.
std::optional<FileRewrite> start_rewrite(std::string_view name,
    LinkAtTarget links = LinkAtTarget::REPLACE,
    WhenNoNewFile when_no_new_file = WhenNoNewFile::FAIL);

// Replaces a file with the bytes, as a whole: start_rewrite, the bytes, finish. On failure the
// old file is untouched and false is returned.
bool replace_file(
    std::string_view name, std::string_view bytes, LinkAtTarget links = LinkAtTarget::REPLACE);

// Makes the directory and any missing directories above it (a path relative to the working
// directory, as written). True when it exists as a directory afterwards.
bool make_directories(std::string_view path);

// Removes from the folder the temporary files of rewrites whose program was killed: only files
// of the rewrites' own name pattern, owned by the user running the program, whose process is no
// longer running and that no process holds open for writing.
void remove_dead_temporaries(const std::filesystem::path& folder);

// True while the process of that number runs (this program's, or anyone's).
bool process_is_running(pid_t pid);

// Called once at start: a write beyond the file-size limit fails (and is reported where that
// write is) instead of ending the program; the working directory's dead temporaries go.
void prepare_file_writing();

} // namespace platform
