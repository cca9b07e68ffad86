// Floating shapes of Word 97 and later: every drawn-object character of
// the text names its shape's anchor (FSPA) in the anchor plex of its story.
// The anchor is kept with the place it stands at, for the drawings, which
// are read after the text; a shape inside a SHAPE field also keeps its place
// in the line as a drawing item of the anchor's size, which its shape fills.
#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "wordimport/word_drawing_import.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_paragraph_frames.h"
#include "wordimport/word_text_boxes.h"

namespace {

constexpr uint32_t kFltShape = 95;
constexpr uint16_t kFspaRcaSimple = 0x2000;
constexpr uint16_t kFspaWrapMask = 0x01E0, kFspaWrapKindMask = 0x1E00;
constexpr uint16_t kFspaBxMask = 0x0006, kFspaByMask = 0x0018;

int32_t Units(int32_t twips) { return MulDivRound(twips, 1200, 1440); }

// The index of the story's last paragraph before its closing empty one,
// counted on from the last count taken of the same story.
int32_t LastParagraphIndex(WordImporter* im, Story* story) {
    Paragraph* p = story->first;
    int32_t index = 0;
    if (im->countedStory == story && im->countedParagraph) {
        p = im->countedParagraph;
        index = im->countedIndex;
    }
    if (!p) return 0;
    while (p->next && p->next->next) {
        p = p->next;
        ++index;
    }
    im->countedStory = story;
    im->countedParagraph = p;
    im->countedIndex = index;
    return index;
}

}  // namespace

int RecordShapeAnchor(WordImporter* im, uint32_t cp, int storyKind, int inHeader, int frameSelector, int kind) {
    const WordPlc* plc = GetShapeAnchorPlc(im, storyKind);
    if (!plc) return 1;
    const uint8_t* data = plc->GetDataAt(cp);
    if (!data) return 0;
    ShapeAnchorEntry entry;
    if (!UnpackShapeAnchor(&entry.fspa, data, 26)) return 0;
    // A simple anchor is placed relative to the page.
    if (entry.fspa.flags & kFspaRcaSimple)
        entry.fspa.flags = uint16_t((entry.fspa.flags & ~(kFspaBxMask | kFspaByMask)) | 1 << 1 | 1 << 3);
    Story* target = inHeader ? im->currentTarget : &im->document->body;
    if (!target || !target->first) return 0;
    entry.paragraph = LastParagraphIndex(im, target);
    if (!inHeader && im->replaceCountdown == 1 && entry.paragraph > 0) --entry.paragraph;
    if (!im->tableStack.empty()) {
        const WordTableLevel& level = im->tableStack.back();
        entry.inTable = true;
        entry.row = CurrentTableRow(im);
        entry.cell = int32_t(level.current.size());  // the cells of the row before it
        entry.tableDepth = int(im->tableStack.size());
    }
    entry.section = im->sectionIndex;
    entry.kind = kind;
    entry.headerDistance = Units(int32_t(im->sep.dyaHdrTop));
    entry.footerDistance = Units(int32_t(im->sep.dyaHdrBottom));
    if (kind == 4 || kind == 5) {
        // First-page shapes belong to the body, before the section's first paragraph.
        entry.paragraph = FindParagraphBeforeSection(im, entry.section);
        entry.inHeader = 0;
        entry.frameSelector = 0;
        entry.footer = kind == 5;
    } else {
        entry.inHeader = inHeader ? 1 : 0;
        entry.frameSelector = inHeader && frameSelector ? 1 : 0;
        entry.footer = inHeader && (kind == 2 || kind == 3);
    }
    // A shape of a SHAPE field stands in the line; a text box there is a
    // text frame of the line that takes the box's story.
    if (IsFieldKindOpen(im, kFltShape)) {
        const int32_t width = Units(entry.fspa.xaRight - entry.fspa.xaLeft);
        const int32_t height = Units(entry.fspa.yaBottom - entry.fspa.yaTop);
        const int box = inHeader ? 0 : MainTextBoxOfShape(im, entry.fspa.spid);
        if (box > 0 && AppendInlineTextBox(im, width, height, box)) {
            entry.fspa.flags = uint16_t(entry.fspa.flags | kFspaWrapMask | kFspaWrapKindMask);
        } else if (DrawingInlineObject* item = AppendDrawingItem(im, width, height, nullptr)) {
            im->inlineShapes.push_back(InlineShapeEntry{entry.fspa.spid, inHeader ? im->sectionIndex : -1, item});
            entry.fspa.flags = uint16_t(entry.fspa.flags | kFspaWrapMask | kFspaWrapKindMask);  // wr 15, wrk 15
        }
    }
    im->shapeAnchors.push_back(entry);
    return 1;
}
