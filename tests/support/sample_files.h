#pragma once
// A temporary working directory holding copies of the shipped sample element and station files,
// for the command-line tables' tests.

#include "support/file_bytes.h"
#include "support/temp_dir.h"

#include <string>

inline const std::string SAMPLE_DATA_DIR = std::string(TARVIK_SOURCE_DIR) + "/data/";

class SampleFilesDir : public TempDir {
public:
    SampleFilesDir()
    {
        for (const char* name : { "tarv.dat", "nest.dat" })
            write(name, file_bytes(SAMPLE_DATA_DIR + name));
    }
};
