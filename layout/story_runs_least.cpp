/*
 * Splits paragraph text into runs without placing them. BuildParagraphRuns walks the units, skips
 * format escapes and gives each object, field and stretch of plain text its own run through
 * AddRun. RelayoutStoryItems does this for the paragraphs without runs, and FindRunAtOffset
 * searches the result.
 */
#include "layout/story_runs_least.h"

#include <cstring>

#include "base/memory.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "shell/document_heaps.h"

namespace {

bool AddRun(Document* doc, Paragraph* para, int& capacity, int offset, int length, uint16_t flags) {
    if (para->runCount >= capacity) {
        const int grown = capacity + 8;
        auto* runs = static_cast<TextRun*>(ReallocDocumentBlock(para->runs, uint32_t(grown) * sizeof(TextRun)));
        if (!runs) return false;
        para->runs = runs;
        capacity = grown;
    }
    TextRun& run = para->runs[para->runCount++];
    // Clears the geometry too, since the block may hold values from earlier runs.
    std::memset(&run, 0, sizeof run);
    run.offset = uint16_t(offset);
    run.length = uint16_t(length);
    run.flags = flags;
    // The format at the first unit holds for the whole run, because text runs end at every format
    // escape.
    const int format = GetCharFormatAt(doc, para, offset, nullptr);
    run.charFormat = uint16_t(format < 0 ? 0 : format);
    return true;
}

}  // namespace

int BuildParagraphRuns(Document* doc, Paragraph* para) {
    para->runCount = 0;
    int capacity = int(GetPoolBlockSize(para->runs) / sizeof(TextRun));
    const uint16_t* t = para->text;
    const int length = para->length;
    int pos = 0;
    while (true) {
        while (pos < length && t[pos] == kEscFormat) pos += kFormatEscUnits;
        if (pos >= length) break;
        const int step = EscapeUnitsAt(t, pos);
        if (t[pos] == kEscObject || t[pos] == kEscField) {
            if (!AddRun(doc, para, capacity, pos, step, t[pos] == kEscObject ? kRunObject : kRunField)) return 0;
            pos += step;
            continue;
        }
        const int start = pos;
        while (pos < length && t[pos] != kEscFormat && t[pos] != kEscObject && t[pos] != kEscField) ++pos;
        if (!AddRun(doc, para, capacity, start, pos - start, 0)) return 0;
    }
    // An empty paragraph, or one of format escapes alone, still gets one run of length 0. The
    // offset is clamped because skipping an escape can carry pos past the end.
    if (para->runCount == 0) {
        if (!AddRun(doc, para, capacity, pos > length ? length : pos, 0, 0)) return 0;
        // With no text to take a format from, the paragraph mark's format applies.
        if (length == 0) {
            const ParaFormat* pf = GetParagraphFormat(doc, para);
            para->runs[0].charFormat = uint16_t(pf->markFormat < 0 ? 0 : pf->markFormat);
        }
    }
    return 1;
}

// Paragraphs that already have runs are left alone, which keeps the geometry of those laid out.
int RelayoutStoryItems(Story* story, int) {
    for (Paragraph* p = story->first; p; p = p->next)
        if (p->runCount == 0 && !BuildParagraphRuns(story->doc, p)) return 0;
    return 1;
}

// An offset inside a format escape between two runs gives the later run: with runs 0 to 2 and 4 to
// 6, offset 3 gives index 1. Without runs the result is also 0, so check runCount before indexing.
int FindRunAtOffset(const Paragraph* para, int offset) {
    if (para->runCount == 0) return 0;
    for (int i = 0; i < para->runCount; ++i)
        if (offset < para->runs[i].offset + para->runs[i].length) return i;
    return para->runCount - 1;
}
