// The least of printing a file that the command line needs until the
// graphics layer prints documents: it reports that nothing was printed.
#pragma once

// Prints the file on the printer ("name,port", empty: the default printer)
// with the print options; 1 when printed.
int PrintDocumentFile(const wchar_t* path, const wchar_t* printer, int options);
