// The paragraphs the go-to dialog steps through: where each run of body
// paragraphs marked with the go-to flag begins.
#pragma once
#include <cstdint>

struct Document;
struct ParagraphList;

// The paragraph flag that marks a go-to target (the name walk's go-to list
// reads it too).
constexpr uint16_t kParaFlagged = 0x0100;

// Empties the list, then adds the first paragraph of every run of
// consecutive body paragraphs with the flag. The list is zeroed or was
// filled before. 1, or 0 without memory.
int CollectFlaggedParagraphStarts(Document* doc, ParagraphList* list);
// Empties the list, then adds every body paragraph that carries an outline
// or numbering mark (the go-to dialog's marked paragraphs). 1, or 0
// without memory.
int BuildMarkedParagraphList(Document* doc, ParagraphList* list);
