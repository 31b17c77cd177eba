#pragma once
// A fresh temporary directory that a test works in; removed again at the end of the test.

#include <filesystem>
#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file in the directory.
    void write(const std::string& name, const std::string& bytes) const;
    // The content of a file in the directory ("" when missing).
    std::string read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// Changes the working directory for a test's scope and goes back at its end.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& path);
    ~ScopedWorkingDirectory();
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};
