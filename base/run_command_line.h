// Starting another program as a new process.
#pragma once

// Starts the program of a command line (program, then arguments); 32 when
// it was started, 0 when not. The program part (quoted, or up to the
// first blank after its first dot, extended past further blanks while that
// names no file) is always handed to the system quoted, so that a path with
// blanks and dots is never re-split into another program.
int RunCommandLine(const wchar_t* commandLine, int showCommand);

// The program part and the start of the arguments of a command line; the
// program part without quotes.
void SplitCommandLine(const wchar_t* commandLine, wchar_t* program, int capacity, const wchar_t** arguments);
