// Character and paragraph styles. So far only the records and the adding
// of a style that a new document needs; lookup by name, resolution along
// base styles and copying come with the style code.
#pragma once
#include <cstdint>

struct Document;

constexpr int kStyleNameLength = 40;

struct CharacterStyle {
    wchar_t name[kStyleNameLength + 1];
    int16_t charFormat;
    int16_t baseStyle;
    uint16_t flags;
};

struct ParagraphStyle {
    wchar_t name[kStyleNameLength + 1];
    int16_t paraFormat;
    int16_t baseStyle;
    int16_t nextStyle;
    uint16_t shortcutKey;  // modifier bits in the high byte, virtual key low
    uint16_t flags;
};

// Appends a style; its index, or -1 without memory.
int AddCharacterStyle(Document* doc, const CharacterStyle* style);
int AddParagraphStyle(Document* doc, const ParagraphStyle* style);
