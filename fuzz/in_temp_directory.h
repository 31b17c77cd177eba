#pragma once
// Runs a fuzz input in a temporary working directory of its own, for loaders that read a fixed
// file name from the working directory. libFuzzer's own paths (corpus, seeds) are relative to
// the directory it was started in, so that is restored after every input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

class InTempDirectory {
public:
    // Makes the directory once per process (the pattern ends in XXXXXX).
    static void create(std::string pattern)
    {
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path() = pattern;
    }

    // Enters the directory and writes the input there under the file name.
    InTempDirectory(const char* file_name, const std::uint8_t* data, std::size_t size)
        : previous_(::open(".", O_RDONLY | O_DIRECTORY))
    {
        if (previous_ < 0 || ::chdir(path().c_str()) != 0)
            std::abort();
        std::FILE* out = std::fopen(file_name, "wb");
        if (out == nullptr)
            std::abort();
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }

    ~InTempDirectory()
    {
        if (::fchdir(previous_) != 0)
            std::abort();
        ::close(previous_);
    }

    InTempDirectory(const InTempDirectory&) = delete;
    InTempDirectory& operator=(const InTempDirectory&) = delete;

private:
    static std::string& path()
    {
        static std::string directory;
        return directory;
    }

    int previous_;
};
