// Character and paragraph styles: named formats kept in two tables of the
// document. Each style is based on another (a style based on itself is a
// root) and records, as difference masks against its base, which fields it
// defines itself, so that a change flows into the styles and formats that
// use it. Names compare by code units, exactly.
#pragma once
#include <cstdint>

#include "services/language_file.h"

struct Document;
struct CharFormat;
struct ParaFormat;

constexpr int kStyleNameLength = 253;  // units before the terminator

struct ParagraphStyle {
    wchar_t name[kStyleNameLength + 1];
    int16_t baseStyle;
    int16_t nextStyle;
    uint16_t shortcutKey;  // modifier bits in bits 8-10, virtual key low
    uint16_t flags;
    int16_t paraFormat;
    uint32_t diffMask;      // ParaFormatDiffMask against the base style
    uint32_t markDiffMask;  // CharFormatDiffMask of the two mark formats
};

struct CharacterStyle {
    wchar_t name[kStyleNameLength + 1];
    int16_t baseStyle;
    uint16_t shortcutKey;
    uint16_t flags;
    int16_t charFormat;
    uint16_t sizePercent;  // 0 = none
    uint32_t diffMask;
};

constexpr uint16_t kStyleFree = 0x2000;
constexpr uint16_t kStyleChanged = 0x8000;
constexpr uint16_t kCharStyleFromMark = 0x0400;
constexpr uint16_t kCharStyleRootByMask = 0x0800;
constexpr uint16_t kCharStyleNoPropagate = 0x1000;
constexpr uint16_t kCharStyleNoShortcut = 0x4000;
constexpr int kStyleChainLimit = 100;
constexpr uint32_t kTextDefaultStyle = TEXT_ID(16263);

// Appends a style at the end of its table (document reset); index or -1.
int AddCharacterStyle(Document* doc, const CharacterStyle* style);

int FindParagraphStyle(const Document* doc, const wchar_t* name);
// Over the style of the same name, or appended; computes the masks.
int AddParagraphStyle(Document* doc, const ParagraphStyle* style);
int ParagraphStylesEqual(const Document* doc, const ParagraphStyle* a, const ParagraphStyle* b);
int DeleteParagraphStyle(Document* doc, int index);
int GetParagraphStyleCount(const Document* doc);
int ApplyBaseFormatChange(Document* doc, const ParaFormat* base, ParaFormat* target, uint32_t mask, uint32_t markMask);
int PropagateParagraphStyleChange(Document* doc, int index, const ParaFormat* newFormat);
int GetBuiltinStyleFormat(Document* doc, uint32_t textId);

int FindCharStyle(const Document* doc, const wchar_t* name);
int FindOrAddCharStyle(Document* doc, const CharacterStyle* style);
int PropagateCharStyleChange(Document* doc, int index, const CharFormat* newFormat);
int GetDefaultCharStyle(Document* doc);
void ResolveCharStyleFormat(Document* doc, int paraFormat, int style, CharFormat* out, uint32_t* outMask);
void ReplaceInheritedFields(const CharFormat* oldFormat, const CharFormat* newFormat, CharFormat* target);
