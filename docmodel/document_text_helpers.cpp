/*
 * Works on paragraph text in which escape sequences sit among the characters, and on runs that
 * refer to formats by index. Indexes are checked against the format table before use, with entry 0
 * as the last resort, so the table must hold at least one format.
 */
#include "docmodel/document_text_helpers.h"

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "services/language_table.h"

void OverwriteParagraphText(Paragraph* para, int offset, const wchar_t* chars, int count) {
    int done = 0;
    for (int pos = offset; pos < para->length && done < count;) {
        const uint16_t u = para->text[pos];
        // An escape is stepped over whole, so the offset must not point inside one. The paragraph
        // keeps its length, and characters that do not fit are dropped.
        if (u >= kEscFormat && u <= kEscMarker) {
            pos += EscapeUnitsAt(para->text, pos);
            continue;
        }
        para->text[pos++] = uint16_t(chars[done++]);
    }
}

const CharFormat* GetRunCharFormatAt(Document* doc, const Paragraph* para, int offset) {
    for (int i = 0; i < para->runCount; ++i) {
        const TextRun& r = para->runs[i];
        // The end is exclusive: a run at 5 of length 3 covers 5 to 7.
        if (offset >= r.offset && offset < r.offset + r.length && r.charFormat < doc->charFormats.count)
            return &doc->charFormats.items[r.charFormat];
    }
    int mark = GetParagraphFormat(doc, para)->markFormat;
    if (mark < 0 || mark >= doc->charFormats.count) mark = 0;
    return &doc->charFormats.items[mark];
}

int GetLanguageAtPosition(Document* doc, const TextPosition* pos) {
    const Paragraph* p = pos->paragraph;
    if (!p->runCount || pos->runIndex >= p->runCount) return GetDefaultDocumentLanguage();
    const TextRun& run = p->runs[pos->runIndex];
    const int format = run.charFormat < doc->charFormats.count ? run.charFormat : 0;
    // At or past the paragraph's end there is no character to judge by, so a space stands in.
    const wchar_t c = pos->offset < p->length ? wchar_t(p->text[pos->offset]) : L' ';
    return GetCharLanguage(&doc->charFormats.items[format], c);
}
