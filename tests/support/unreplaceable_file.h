#pragma once
// A file (or folder) that nothing can replace or remove while the object lives (the file system's
// immutable attribute), for tests of writes that must fail and lose nothing. Setting the
// attribute needs root, which also writes through permissions; elsewhere works() is false and
// the test says why it skips.

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class UnreplaceableFile {
public:
    explicit UnreplaceableFile(std::filesystem::path path)
        : path_(std::move(path))
        , works_(set_immutable(true))
    {
    }
    ~UnreplaceableFile()
    {
        if (works_)
            set_immutable(false);
    }
    UnreplaceableFile(const UnreplaceableFile&) = delete;
    UnreplaceableFile& operator=(const UnreplaceableFile&) = delete;

    bool works() const { return works_; }
    static constexpr const char* SKIP_REASON
        = "making a file unreplaceable needs root and a file system with the immutable attribute";

private:
    bool set_immutable(bool on) const
    {
        const int fd = ::open(path_.c_str(), O_RDONLY);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0)
            ::close(fd);
        return done;
    }

    std::filesystem::path path_;
    bool works_;
};
