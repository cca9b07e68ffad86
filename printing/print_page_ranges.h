// The page list of the print dialog: parsed from the text the user typed
// ("1-3, 5, 9-") into PageRange nodes, and written back as text.
#pragma once

struct PrintSettings;

// Frees the settings' old list and parses at most the first 256
// characters of text into a new one. "-4" means pages 1 to 4, "9-" page 9
// to settings->lastPage, and a second number below the first is raised to
// it. A failed allocation keeps the nodes made so far.
void ParsePageRanges(PrintSettings* settings, const wchar_t* text);
// "1-3, 5, " for the list {1-3}, {5}: every node followed by ", ".
void FormatPageRanges(const PrintSettings* settings, wchar_t* out, int size);
