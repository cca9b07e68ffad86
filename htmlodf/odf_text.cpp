// OpenDocument text assembly: the paragraph being read grows in a buffer
// of text and format instructions and becomes a paragraph of the current
// story when its element ends; a stack of text targets switches between
// the body, headers, footers and the other stories text flows into.
#include <cstring>

#include "base/code_pages.h"
#include "base/memory.h"
#include "base/unit_scan.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/story.h"
#include "htmlodf/odf_parse.h"

namespace {

constexpr uint16_t kSoftHyphen = 0x00AD;
constexpr uint16_t kNonBreakingHyphen = 0x2011;
constexpr uint16_t kTableOfContentsParagraph = 0x80;

// Whether eight bytes are all printable ASCII (0x20 to 0x7F): no byte has
// its top bit, and none is below 0x20.
bool IsPrintableAscii(const char* bytes) {
    uint64_t x;
    // The copy reads exactly eight bytes at whatever alignment they have, so the caller must have
    // that many left.
    std::memcpy(&x, bytes, 8);
    return (x & 0x8080808080808080ull) == 0 && !HasLaneBelow<1>(x, 0x20);
}

// Makes room for more units and at least one beyond them, doubling from 64. With capacity 64 and
// length 60, 4 more units already grow the buffer to 128, because 64 is not greater than 64. On
// failure the text, length and capacity stay as they were.
bool Reserve(OdfTextBuffer* b, int more) {
    if (b->capacity > b->length + more) return true;
    int64_t capacity = b->capacity ? b->capacity : 64;
    while (capacity <= int64_t(b->length) + more) capacity *= 2;
    // The limit keeps the capacity within int32_t and its size in bytes, twice as large, within
    // uint32_t.
    if (capacity > 0x7FFFFFF) return false;
    auto* grown = static_cast<uint16_t*>(ReallocMem(b->text, uint32_t(capacity) * 2, 0));
    if (!grown) return false;
    b->text = grown;
    b->capacity = int32_t(capacity);
    return true;
}

// Units go in whole or not at all: when no room can be had the length does not move, and the
// caller is not told.
void PutUnits(OdfTextBuffer* b, const uint16_t* units, int n) {
    if (n <= 0 || !Reserve(b, n)) return;
    std::memcpy(b->text + b->length, units, size_t(n) * 2);
    b->length += n;
}

void PutInstruction(OdfTextBuffer* b, int id, int value) {
    uint16_t units[kFormatEscUnits];
    WriteFormatInstruction(id, value, units);
    PutUnits(b, units, kFormatEscUnits);
}

// Writes the character properties gathered since the last text as instructions ahead of the text
// they apply to, then clears them so that each change is written once. A negative value means the
// property was not set, while zero is a real value that switches it off.
void WritePending(OdfTextBuffer* b) {
    OpenDocumentParse& s = OdfState();
    OdfCharProperties& p = s.runCharProperties;
    auto put = [&](int32_t value, int id, int written) {
        if (value >= 0) PutInstruction(b, id, written);
    };
    put(p.font, 1, p.font);
    put(p.size, 2, p.size);
    put(p.bold, 8, p.bold ? 7 : 4);
    put(p.asianBold, 33, p.asianBold ? 1 : 0);
    put(p.complexBold, 35, p.complexBold ? 4 : 0);
    put(p.italic, 12, p.italic);
    put(p.asianItalic, 34, p.asianItalic ? 2 : 0);
    put(p.complexItalic, 36, p.complexItalic ? 8 : 0);
    put(p.underline, 9, p.underline == 1 ? 1 : 0);
    put(p.doubleUnderline, 10, p.doubleUnderline == 1 ? 1 : 0);
    put(p.color, 3, p.color);
    put(p.backgroundColor, 17, p.backgroundColor);
    put(p.caps, 14, p.caps);
    put(p.smallCaps, 15, p.smallCaps);
    // The size decides for both instructions; the shift itself is not tested for being set.
    if (p.positionSize >= 0) {
        PutInstruction(b, 6, p.positionShift);
        PutInstruction(b, 7, p.positionSize);
    }
    put(p.letterSpacing, 4, p.letterSpacing);
    put(p.scale, 5, p.scale);
    put(p.hidden, 20, p.hidden ? 1 : 0);
    put(p.strike, 13, p.strike ? 1 : 0);
    int32_t* revisions[3] = {&s.pendingInsertion, &s.pendingDeletion, &s.pendingFormatChange};
    for (int i = 0; i < 3; ++i) {
        // Zero means no revision of that kind. Other values stay pending and are written again
        // before every later stretch of text, except -32768, which is written once and then
        // dropped.
        if (!*revisions[i]) continue;
        PutInstruction(b, 23 + i, *revisions[i]);
        if (*revisions[i] == -32768) *revisions[i] = 0;
    }
    ClearOdfCharProperties(&p);
}

}  // namespace

// Overwrites the fields without freeing the text, so a buffer that still owns memory must have
// been handed on or freed before.
void InitOdfTextBuffer(OdfTextBuffer* buffer) { *buffer = OdfTextBuffer{}; }

void FreeOdfTextBuffer(OdfTextBuffer* buffer) {
    FreeMem(buffer->text);
    InitOdfTextBuffer(buffer);
}

void AppendOdfFormatInstruction(OdfTextBuffer* buffer, int id, int value) { PutInstruction(buffer, id, value); }

// Copies the units unchanged, escape codes included. Pending properties are written even when the
// length is zero, so an empty text can still flush them.
void AppendOdfText(OdfTextBuffer* buffer, const uint16_t* text, int length, int writePending) {
    if (writePending) WritePending(buffer);
    if (length <= 0 || !Reserve(buffer, length)) return;
    std::memcpy(buffer->text + buffer->length, text, size_t(length) * 2);
    buffer->length += length;
}

void AppendOdfUtf8Text(OdfTextBuffer* buffer, const char* bytes, int length, int writePending) {
    if (writePending) WritePending(buffer);
    if (length <= 0 || !Reserve(buffer, length)) return;
    // Taken only now, because both the pending instructions and the reservation can move the
    // buffer.
    uint16_t* target = buffer->text + buffer->length;
    // ASCII, most text, stands for itself (control characters but tabs and
    // line ends become spaces); from the first other byte on the decoder
    // takes over, which never writes more units than it reads. Eight bytes
    // of printable ASCII are widened at a time, the others looked at one by one.
    int ascii = 0;
    for (;;) {
        while (ascii + 8 <= length && IsPrintableAscii(bytes + ascii)) {
            WidenEightBytes(reinterpret_cast<const uint8_t*>(bytes + ascii), target + ascii);
            ascii += 8;
        }
        // At most eight bytes are looked at singly before the fast loop is tried again. With a tab
        // at byte 10 of 20, bytes 0 to 7 are widened together, 8 to 15 go singly, and 16 to 19
        // singly too, being fewer than eight.
        const int stop = ascii + 8 < length ? ascii + 8 : length;
        int i = ascii;
        for (; i < stop && uint8_t(bytes[i]) < 0x80; ++i) {
            const uint16_t c = uint8_t(bytes[i]);
            target[i] = c < 0x20 && c != '\t' && c != '\n' ? uint16_t(' ') : c;
        }
        ascii = i;
        // Stopping short of the block means a byte of 0x80 or more was met; otherwise the loop
        // ends only when the input does.
        if (i < stop || i == length) break;
    }
    int n = ascii;
    if (ascii < length) {
        uint16_t* rest = target + ascii;
        // The bytes are first spread one to a unit in the buffer itself, then decoded in place.
        // The two bytes C3 A9 fill two units and shrink to the single unit 00E9, so the
        // reservation of one unit per byte is enough.
        for (int i = ascii; i < length; ++i) rest[i - ascii] = uint8_t(bytes[i]);
        const int decoded = DecodeUtf8InWideUnits(reinterpret_cast<wchar_t*>(rest), reinterpret_cast<const wchar_t*>(rest),
                                                  length - ascii);
        for (int i = 0; i < decoded; ++i) {
            // Each unit takes one branch only, so a marker just written for a soft hyphen is not
            // tested again as a control character.
            if (rest[i] == kSoftHyphen) rest[i] = kEscMarker;
            else if (rest[i] == kNonBreakingHyphen) rest[i] = '-';
            else if (rest[i] < 0x20 && rest[i] != '\t' && rest[i] != '\n') rest[i] = ' ';
        }
        n += decoded;
    }
    buffer->length += n;
}

// A story enters it as the place text flows into; null leaves the latest one. Calls must pair up,
// since each entry sets aside the unfinished paragraph text and the matching exit brings it back.
void EnterOdfStory(Story* story) {
    OpenDocumentParse& s = OdfState();
    if (story) {
        OdfTextTarget* current = &s.targets[s.targetLevel];
        int level = s.targetLevel;
        if (current->firstParagraph) {
            // A nested story also needs a second paragraph after its first; without one it is
            // counted as overflow, just like a full stack.
            if (level + 1 >= kOdfTargetLevels || !story->first || !story->first->next) {
                // Deeper stories than the stack holds read into the current one.
                ++s.targetOverflow;
                return;
            }
            ++level;
        } else {
            level = 0;
        }
        if (!story->first) {
            ++s.targetOverflow;
            return;
        }
        OdfTextTarget& entry = s.targets[level];
        entry = OdfTextTarget{};
        // Ownership of the outer text moves to the entry, and the buffer is then reset rather than
        // freed, so the two never share memory.
        entry.saved = s.paragraphText;
        InitOdfTextBuffer(&s.paragraphText);
        entry.story = story;
        entry.insertion = entry.firstParagraph = story->first;
        entry.following = story->first->next;
        entry.paraFormat = story->first->paraFormat;
        s.targetLevel = level;
        s.paragraphCount[level] = 0;
        s.currentTarget = &entry;
        return;
    }
    // Overflowed entries are the innermost ones, so they are counted off before a real level is
    // popped.
    if (s.targetOverflow > 0) {
        --s.targetOverflow;
        return;
    }
    OdfTextTarget& entry = s.targets[s.targetLevel];
    if (!entry.firstParagraph) return;
    // Text left outside any paragraph is not part of the story.
    FreeOdfTextBuffer(&s.paragraphText);
    s.paragraphText = entry.saved;
    entry.saved = OdfTextBuffer{};
    if (entry.tabs) FreeMem(entry.tabs);
    // The story's first paragraph served only as a place to insert after. It goes once something
    // was inserted, which also guarantees that it has a next paragraph; otherwise it stays so that
    // the story is not left empty.
    if (entry.insertion != entry.firstParagraph) {
        Paragraph* placeholder = entry.firstParagraph;
        entry.story->first = placeholder->next;
        placeholder->next->prev = nullptr;
        FreeParagraph(s.document, placeholder);
    }
    entry = OdfTextTarget{};
    if (s.targetLevel > 0) --s.targetLevel;
    // With the outermost story closed there is no target, and paragraphs that end then are
    // discarded.
    s.currentTarget = s.targets[s.targetLevel].firstParagraph ? &s.targets[s.targetLevel] : nullptr;
}

// Makes a paragraph and links it between its neighbours. The story's first pointer and the
// target's insertion point are left to the caller. On a failed allocation it returns null with
// nothing linked and the pending page settings still waiting.
Paragraph* AddOdfParagraph(Document* doc, Paragraph* previous, Paragraph* next, const uint16_t* text, int length,
                           int paraFormat, bool bodyStory) {
    OpenDocumentParse& s = OdfState();
    ++s.paragraphCount[s.targetLevel];
    if (length > kMaxParagraphUnits) length = kMaxParagraphUnits;
    // One run per 90 units, at least one: 450 units ask for 5, 89 for 1.
    const int runs = length / 90 > 0 ? length / 90 : 1;
    Paragraph* p = NewParagraph(doc, length, runs);
    if (!p) return nullptr;
    if (length > 0) std::memcpy(p->text, text, size_t(length) * 2);
    p->text[length] = 0;
    if (paraFormat < 0 || paraFormat >= doc->paraFormats.count) paraFormat = 0;
    if (s.inListHeader) {
        ParaFormat copy = doc->paraFormats.items[paraFormat];
        copy.numberingDef = 0;
        copy.listStyle = 0;
        copy.listLevel = 0;
        // The shared format is not changed; a variant without numbering is looked up or added, and
        // if that fails the paragraph keeps the numbered one.
        const int index = FindOrAddParaFormat(doc, &copy, paraFormat);
        if (index >= 0) paraFormat = index;
    }
    p->paraFormat = uint16_t(paraFormat);
    // Note marks, form fields and bookmarks belong to the paragraph that
    // holds them.
    // (Text units above the escape codes stand for themselves.)
    const uint16_t* units = p->text;
    const int count = p->length;
    for (int i = 0; i < count;) {
        if (units[i] > kEscMarker) {
            // Plain text is passed a word at a time.
            i += 1 + int(FirstCharacterBelow<2>(reinterpret_cast<const uint8_t*>(units + i + 1), uint32_t(count - i - 1),
                                                kEscMarker + 1));
            continue;
        }
        // The type stands two units after the code, so a field cut off at the end of the text is
        // not read.
        if (units[i] == kEscField && i + 2 < count) {
            const uint16_t type = units[i + 2];
            if (type == 9 || type == 10 || type == 11) p->flags |= kParaOwnsEscapes;
        }
        // Escapes are stepped over whole, so their contents are not taken for codes; a result of
        // zero still advances by one, or the loop would not end.
        const int n = EscapeUnitsAt(units, i);
        i += n > 0 ? n : 1;
    }
    if (s.inTableOfContent) p->flags |= kTableOfContentsParagraph;
    // Page format, section and breaks wait through paragraphs of other stories until the next body
    // paragraph takes them; -1 leaves that paragraph's own value.
    if (s.pendingApply && bodyStory) {
        if (s.pendingPageFormat != -1) p->pageFormat = uint16_t(s.pendingPageFormat);
        if (s.pendingSection != -1) p->section = uint16_t(s.pendingSection);
        p->flags = uint16_t(p->flags | s.pendingParagraphFlags);
        s.pendingParagraphFlags = 0;
        s.pendingApply = 0;
    }
    p->prev = previous;
    p->next = next;
    if (previous) previous->next = p;
    if (next) next->prev = p;
    return p;
}

void EndOdfParagraph() {
    OpenDocumentParse& s = OdfState();
    OdfTextTarget* t = s.currentTarget;
    if (!t) {
        s.paragraphText.length = 0;
        return;
    }
    Paragraph* p = AddOdfParagraph(s.document, t->insertion, t->following, s.paragraphText.text, s.paragraphText.length,
                                   t->paraFormat, t->story == &s.document->body);
    if (p) {
        // The next paragraph goes in after this one, which keeps reading order. If none could be
        // made, the insertion point stays and the text is dropped.
        t->insertion = p;
        AnchorParagraphObjects(s.document, t->story, p);
    }
    // Only the length is reset, so the memory serves the next paragraph.
    s.paragraphText.length = 0;
}
