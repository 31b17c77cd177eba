#pragma once
// Runs tests/support/sun_oracle.py (Debian's python3-ephem) on a batch of requests, one a line,
// and gives its answers, one a line.

#include "support/program_run.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> sun_oracle_answers(const std::string& requests)
{
    ProgramRequest request;
    request.binary = "/usr/bin/python3";
    request.args = { std::string(TARVIK_SOURCE_DIR) + "/tests/support/sun_oracle.py" };
    request.stdin_bytes = requests;
    const ProgramResult r = run_program(request);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> answers;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);)
        answers.push_back(line);
    return answers;
}
