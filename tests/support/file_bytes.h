#pragma once
// Whole files as bytes, for tests that compare or copy fixtures and sample data.

#include <fstream>
#include <sstream>
#include <string>

// The bytes of a file ("" when it cannot be read).
inline std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The bytes of a fixture in tests/data.
inline std::string fixture_bytes(const std::string& name)
{
    return file_bytes(std::string(TARVIK_TEST_DATA_DIR) + "/" + name);
}
