// Documents and tables for the table tests.
#pragma once
#include <memory>

#include "docstruct/table.h"

struct Document;

struct DocumentDeleter {
    void operator()(Document* doc) const;
};
using DocumentPtr = std::unique_ptr<Document, DocumentDeleter>;
DocumentPtr MakeTestDocument();

// Gives every cell of the table x and width from its preferred width
// (per mille of the reference width), as layout would.
void PlaceCells(Table* table);
// Puts one paragraph of text into the cell's story.
void SetCellText(Document* doc, Table* table, int row, int cell, const wchar_t* text);
// The plain text of the cell's story, paragraphs joined by '|'.
std::wstring CellText(Document* doc, Table* table, int row, int cell);
