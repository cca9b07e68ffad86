// Long documents made in code for the tests and benchmarks that open them
// in the program: a contents list whose page numbers are page references
// to the headings, then one section per heading of paragraphs (five of
// them, about a page), as RTF and as OpenDocument text.
#pragma once
#include <string>

// With pageBreaks each heading starts a page of its own; the sections
// hold `paragraphs` paragraphs each.
std::string LongRtf(int sections, bool pageBreaks = false, int paragraphs = 5);
// The package's content part.
std::string LongOdtContent(int sections);
// The whole package (mimetype, content and manifest); false on failure.
bool WriteLongOdt(const std::wstring& path, int sections);
