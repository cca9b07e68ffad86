/*
 * Builds documents for the table tests and places, fills and reads back table cells. Text is
 * written and read through GetCellStory, so for a merged cell both reach the story of its origin.
 */
#include "tests/docstruct/table_test_support.h"

#include <string>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "drawing/draw_object.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"

void DocumentDeleter::operator()(Document* doc) const {
    // The drawing goes first, while the document it is reached through still exists.
    DeleteDocumentDrawing(doc);
    FreeDocument(doc);
}

DocumentPtr MakeTestDocument() { return DocumentPtr(NewDocument(nullptr, 0)); }

void PlaceCells(Table* table) {
    for (int r = 0; r < table->rowCount; ++r) {
        int x = 0;
        for (int c = 0; c < table->rows[r].cellCount; ++c) {
            TableCell& cell = table->rows[r].cells[c];
            cell.x = int16_t(x);
            // Cut to a whole number, 333 of 6000 giving 1998; x adds up these cut widths, so
            // neighbours touch.
            cell.width = int16_t(cell.preferredWidth * table->referenceWidth / 1000);
            x += cell.width;
        }
    }
}

void SetCellText(Document* doc, Table* table, int row, int cell, const wchar_t* text) {
    Story* story = GetCellStory(doc, table, row, cell, false, nullptr);
    Paragraph* first = story->first;
    std::vector<uint16_t> units = Units(text);
    ResizeParagraphText(first, int(units.size()));
    for (size_t i = 0; i < units.size(); ++i) first->text[i] = units[i];
}

std::wstring CellText(Document* doc, Table* table, int row, int cell) {
    Story* story = GetCellStory(doc, table, row, cell, false, nullptr);
    std::wstring out;
    // The last paragraph, which closes the story, is left out; a cell without a story gives an
    // empty string.
    for (Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next) {
        if (!out.empty()) out += L'|';
        wchar_t buffer[256];
        ExtractPlainText(p, buffer, 256);
        out += buffer;
    }
    return out;
}
