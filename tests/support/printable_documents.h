// Native documents written from paragraphs and loaded, for tests that
// print or send them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/native_writer.h"

struct Document;
struct Section;

// Writes a native document of the paragraphs (and sections, none: the
// default page) to path and loads it; null when that fails.
Document* LoadNativeDocument(const std::wstring& path, std::vector<NativeParagraph> list,
                             const std::vector<const Section*>& sections = {});
NativeParagraph TextParagraph(const std::vector<uint16_t>& units, uint16_t section = 0);
std::vector<uint16_t> TextUnits(const std::wstring& t);
