#pragma once
// The program's entry: runs Tarvik with the command line and returns its exit status.

int run_tarvik(int argc, char** argv);
