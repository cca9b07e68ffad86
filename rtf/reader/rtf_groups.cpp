// Groups and destinations: the stack of group states, the group loop that
// routes every token by the current destination, the pre-scan of the
// table destinations, and what a closing group does with its text.
#include <cstring>
#include <cwchar>

#include "base/file_layer.h"
#include "base/memory.h"
#include "base/string_functions.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "docstruct/index_entries.h"
#include "rtf/reader/rtf_reader.h"
#include "docstruct/bookmark.h"

namespace {

bool TextBearing(int kind) {
    return kind == 0 || kind == 4 || kind == 5 || kind == 10 || kind == 13 || kind == 15 || kind == 25 ||
           kind == kDestShapeText || kind == kDestDrawingText;
}

int HandleText(RtfReader* r, const wchar_t* text) {
    RtfReaderGroupState* g = r->groupState;
    if ((g->flags & kRtfInObject) && !(g->flags & kRtfInObjectResult)) return 0;
    const bool separator = text[0] == L';' && text[1] == 0;
    switch (g->destination) {
    case kDestFootnote: {
        auto* note = static_cast<RtfFootnoteRecord*>(RtfDestinationRecord(g, kDestFootnote));
        return InsertRtfText(r, text, !(note && note->markState == 1));
    }
    case kDestText:
    case kDestFooter:
    case kDestHeader:
    case kDestFieldResult13:
    case kDestFieldResult15:
    case kDestAnnotation:
    case kDestShapeText:
    case kDestDrawingText: return InsertRtfText(r, text, 1);
    case kDestField:
        // A result that stays as text (a link's, an unknown field's) keeps
        // the formats it is written in.
        return InsertRtfText(r, text, g->destinationState == kRtfResultAsText);
    case kDestFontTable:
        // A name's bytes stay as they are until its entry ends, to be read
        // in the entry's own code page: in the current font's, a byte
        // became a character whose low byte is another.
        if (separator) return ReadRtfFontEntry(r);
        return AppendRtfUnconvertedText(r, text);
    case kDestColourTable: return separator ? ReadRtfColorEntry(r) : InsertRtfText(r, text, 0);
    case kDestStylesheet:
        if (separator) {
            if (r->fromHtmlConverter) {
                uint16_t next = ReadRtfChar(r);
                UnreadRtfChar(r);
                if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) return InsertRtfText(r, text, 0);
            }
            return ReadRtfStyleEntry(r);
        }
        return InsertRtfText(r, text, 0);
    case kDestCalculation: return AppendRtfCalculationText(r, text);
    case kDestPicture: return AppendRtfPictureHex(r, text);
    case kDestObjectData:
    case kDestObjectResult:
    case kDestSkipped:
    case kDestLegacyNumbering:
    case kDestIgnored: return 0;
    default: return InsertRtfText(r, text, 0);
    }
}

void DropGroupText(RtfReader* r, RtfReaderGroupState* g) {
    if (r->textLength > g->destinationStart) r->textLength = g->destinationStart;
}

// At most n units of the group text as a terminated string.
void CopyGroupText(RtfReader* r, RtfReaderGroupState* g, wchar_t* out, int n) {
    int len = r->textLength - g->destinationStart;
    if (len < 0) len = 0;
    if (len > n) len = n;
    int k = 0;
    for (int i = 0; i < len; ++i) {
        uint16_t u = r->textBuffer[g->destinationStart + i];
        if (u == 1) {  // a format instruction
            i += 3;
            continue;
        }
        if (u < 32) continue;
        out[k++] = wchar_t(u);
    }
    out[k] = 0;
}

void StoreInfoItem(RtfReader* r, RtfReaderGroupState* g) {
    auto* info = static_cast<RtfInfoRecord*>(RtfDestinationRecord(g, kDestInfo));
    if (!info) return;
    static const int kOffsets[] = {kSummaryTitle, kSummarySubject, kSummaryAuthor, kSummaryKeywords, kSummaryComments};
    static const int kRooms[] = {59, 59, 59, 119, 255};
    if (info->item >= 1 && info->item <= 5) {
        wchar_t text[256];
        CopyGroupText(r, g, text, kRooms[info->item - 1]);
        SetSummaryText(r->document, kOffsets[info->item - 1], text);
    }
    DropGroupText(r, g);
    info->item = 0;
}

void StoreShortcutKey(RtfReader* r, RtfReaderGroupState* g, RtfReaderGroupState* o) {
    if (o->destination != kDestStylesheet || !o->destinationData) return;
    auto* entry = static_cast<RtfStyleEntryRecord*>(RtfDestinationRecord(o, kDestStylesheet));
    if (entry->keyCode < 0) return;
    wchar_t key[8];
    CopyGroupText(r, g, key, 4);
    int n = int(std::wcslen(key));
    if (n == 0) return;
    int code = 0;
    if (n == 1 && ((key[0] >= L'A' && key[0] <= L'Z') || (key[0] >= L'0' && key[0] <= L'9'))) code = key[0];
    else if (n == 2 && key[0] == L'F' && key[1] >= L'1' && key[1] <= L'9') code = key[1] + 63;
    else if (n == 3 && key[0] == L'F' && key[1] == L'1' && key[2] == L'0') code = 121;
    entry->keyCode = code;
}

}  // namespace

int32_t CopyRtfBinary(RtfReader* r, int32_t count, uint8_t* out) {
    int32_t taken = 0;
    if (count <= 0) return 0;
    // The byte the tokenizer looked at after the word is the first.
    if (r->charPushedBack) {
        r->charPushedBack = 0;
        if (out) out[taken] = uint8_t(r->lastChar);
        ++taken;
    }
    while (taken < count) {
        if (r->readPointer) {
            const int32_t inBuffer = int32_t(r->bufferEnd - r->readPointer);
            const int32_t step = count - taken < inBuffer ? count - taken : inBuffer;
            if (out) std::memcpy(out + taken, r->readPointer, size_t(step));
            r->readPointer += step;
            r->charCount += step;
            taken += step;
            if (r->readPointer >= r->bufferEnd) r->readPointer = nullptr;
            continue;
        }
        // Refill through the byte reader; the end of the file ends the run.
        const int c = ReadRtfRawByte(r);
        if (c < 0 || r->inputFailed) break;
        if (out) out[taken] = uint8_t(c);
        ++taken;
    }
    return taken;
}

void SkipRtfBinary(RtfReader* r, int32_t count) { CopyRtfBinary(r, count, nullptr); }

int SetRtfDestination(RtfReader* r, int kind) {
    RtfReaderGroupState* g = r->groupState;
    g->destination = uint16_t(kind);
    g->destinationState = TextBearing(kind) ? 0 : 17;
    g->destinationStart = r->textLength;
    return 0;
}

int AllocRtfDestinationData(RtfReader* r, int size) {
    void* block = AllocMem(uint32_t(size), 0);
    if (!block) return 1;
    RtfReaderGroupState* g = r->groupState;
    // A record this group made earlier goes; one inherited stays with its owner.
    if (g->destinationData && (!g->outer || g->outer->destinationData != g->destinationData))
        FreeMem(g->destinationData);
    g->destinationData = block;
    g->destinationDataKind = g->destination;
    return 0;
}

void* RtfDestinationRecord(const RtfReaderGroupState* g, int kind, int otherKind) {
    if (!g || !g->destinationData) return nullptr;
    return g->destinationDataKind == kind || g->destinationDataKind == otherKind ? g->destinationData : nullptr;
}

int PushRtfGroup(RtfReader* r) {
    RtfReaderGroupState* g = r->spareGroups;
    if (g) r->spareGroups = g->outer;
    else g = static_cast<RtfReaderGroupState*>(AllocMem(sizeof(RtfReaderGroupState), kMemNoZero));
    if (!g) return 1;
    RtfReaderGroupState* current = r->groupState;
    std::memcpy(g, current, sizeof *g);
    g->outer = current;
    if (current->flags & 1) {
        g->destination = kDestSkipped;
        g->destinationState = 17;
        g->destinationStart = r->textLength;
        current->flags &= uint16_t(~1);
    }
    g->flags &= uint16_t(~1);
    r->groupState = g;
    return 0;
}

namespace {

// The paragraph the file's last paragraph mark leaves open holds nothing
// (format instructions at most):
// that mark ended the document's last paragraph, as word processors read
// it, and the empty one after it goes (a section it starts stays, and so
// does one that a page break starts or that anchors objects).
void DropRtfClosingParagraph(RtfReader* r, Paragraph* last) {
    Story* body = &r->document->body;
    if ((last->flags & kParaSectionStart) || !last->prev || !last->next || last->next->next) return;
    // A page break before it is content: the document ends on a new page.
    // (A page break it takes from the format of the paragraph before is not.)
    if (last->flags & 0x0004) return;
    // Format instructions alone are no content.
    for (int i = 0; i < last->length && last->text[i]; i += 4)
        if (last->text[i] != kEscFormat) return;
    // The body's last paragraph is known; its index is counted only when
    // objects may stand in it.
    const bool objects = r->bodyObjects && r->bodyObjects->count > 0;
    Paragraph* p = body->first;
    int index = 0;
    if (last != r->lastBodyParagraph || objects) {
        while (p && p != last) p = p->next, ++index;
        if (!p) return;
    }
    for (int i = 0; objects && i < r->bodyObjects->count; ++i) {
        const InlineObject* host = r->bodyObjects->objects[i]->hostItem;
        if (host && host->placementParagraph >= index) return;
    }
    last->prev->next = last->next;
    last->next->prev = last->prev;
    if (r->lastBodyParagraph == last) r->lastBodyParagraph = last->prev;
    r->countedBodyParagraph = nullptr;  // counted afresh, should the count be asked again
    r->countedBodyParagraphs = 0;
    FreeParagraph(r->document, last);
}

}  // namespace

int ReadRtfGroup(RtfReader* r, int nested) {
    wchar_t token[kRtfTokenCapacity];
    RtfControlWord word;
    RtfControlWord* savedWord = r->currentWord;
    r->currentWord = &word;
    int deepSkip = 0;
    int alternative = 0;
    int alternativeDepth = 0;  // the group that holds the open upr
    bool afterStar = false;    // the last token was the ignorable mark
    bool ended = false;        // the input ended with groups still open
    int result = 1;
    ++r->groupDepth;
    for (;;) {
        int kind = ended ? 2 : ReadRtfToken(r, token);
        if (kind == 0) {
            // A file cut short, or one whose last braces were lost: the
            // groups still open close here as their braces would have, so
            // that what was read is kept.
            if (nested || r->inputFailed) break;
            ended = true;
            kind = 2;
        }
        const bool afterIgnorableMark = afterStar;
        afterStar = false;
        if (kind == 1) {
            if (deepSkip > 0 || r->groupDepth >= kRtfMaxGroupDepth) {
                // Too deep: counted and skipped, never copied.
                ++deepSkip;
                continue;
            }
            if (PushRtfGroup(r)) break;
            ++r->groupDepth;
            continue;
        }
        if (kind == 2) {
            if (deepSkip > 0) {
                --deepSkip;
                continue;
            }
            // An upr whose ud never came hides only the rest of its group.
            if (alternative > 0 && r->groupDepth <= alternativeDepth) alternative = 0;
            if (r->groupDepth == 1 && !nested) {
                r->table.inTable = 0;
                if (r->groupState->destination != kDestIgnored) {
                    Paragraph* last = CommitRtfParagraph(r);
                    if (!last) break;
                    DropRtfClosingParagraph(r, last);
                }
            }
            if (EndRtfGroup(r)) break;
            if (--r->groupDepth == 0) {
                result = 0;
                break;
            }
            continue;
        }
        // A note's mark whose rest follows in a group of its own asks for
        // that group to be skipped: only for a group that follows at once,
        // not for one after further text or words.
        r->groupState->flags &= uint16_t(~1);
        if (kind == 3) {
            if (deepSkip > 0 || alternative > 0) continue;
            if (HandleText(r, token)) break;
            continue;
        }
        // A control word.
        SplitRtfControlWord(token, &word);
        RtfReaderGroupState* g = r->groupState;
        if (deepSkip > 0) continue;
        if (g->destination == kDestIgnored) {
            if (FindRtfKeyword(r->controlWords, r->controlWordCount, word.name, r->keywordSlots) == kRtfBin &&
                !word.parameterAbsent)
                SkipRtfBinary(r, word.parameter);
            continue;
        }
        int index = FindRtfKeyword(r->controlWords, r->controlWordCount, word.name, r->keywordSlots);
        if (index < 0) index = FindRtfReaderWord(word.name);
        if (index == kRtfUpr) {
            if (alternative++ == 0) alternativeDepth = r->groupDepth;
            continue;
        }
        if (index == kRtfUd) {
            if (alternative > 0) --alternative;
            continue;
        }
        // A destination this reader does not know, behind the ignorable
        // mark, is passed over whole: the words of its groups too (another
        // writer's tables can hold headers of their own).
        if (index < 0 && afterIgnorableMark && g->destination == kDestSkipped) g->destination = kDestIgnored;
        if (alternative > 0 || index < 0) continue;
        if (index == kRtfFonttbl || index == kRtfColortbl || index == kRtfListtable || index == kRtfListoverridetable ||
            index == kRtfStylesheet) {
            // Read by the pre-scan: passed over by bytes up to its end.
            if (SkipRtfGroupBytes(r)) break;
            continue;
        }
        if (index == kRtfBin) {
            // Binary data is a picture's bytes; elsewhere skipped by its count.
            if (word.parameterAbsent) continue;
            if (g->destination == kDestPicture) ReadRtfPictureBinary(r, word.parameter);
            else SkipRtfBinary(r, word.parameter);
            continue;
        }
        RtfKeywordHandler handler = GetRtfKeywordHandler(r, index);
        if (handler && handler(r)) break;
        afterStar = index == kRtfIgnorable;
    }
    r->currentWord = savedWord;
    return result;
}

namespace {

bool IsWordLetter(uint16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The rest of a control word after its backslash and first letter `c`, as
// the tokenizer reads it: its name lower-cased (cut to the buffer), its
// parameter; the delimiting space is consumed.
void ReadRawRtfWord(RtfReader* r, uint16_t c, wchar_t* name, int capacity, int32_t* parameter, bool* given) {
    int n = 0;
    while (IsWordLetter(c)) {
        if (n < capacity - 1) name[n++] = wchar_t(c | 0x20);
        c = ReadRtfChar(r);
    }
    name[n] = 0;
    bool negative = false;
    if (c == '-') {
        negative = true;
        c = ReadRtfChar(r);
    }
    int64_t value = 0;
    *given = false;
    while (c >= '0' && c <= '9') {
        *given = true;
        if (value < 0x7FFFFFFF) value = value * 10 + (c - '0');
        c = ReadRtfChar(r);
    }
    if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
    *parameter = int32_t(negative ? -value : value);
    if (c != ' ') UnreadRtfChar(r);
}

bool IsListWord(RtfReader* r, int index, const wchar_t* name) {
    // The names come lower-cased; most differ in their first letter.
    return index < r->controlWordCount && (r->controlWords[index][0] | 0x20) == name[0] &&
           CompareWideStrings(r->controlWords[index], name, 1) == 0;
}

// The bytes after a backslash: a control word is read whole (a binary run
// after it skipped by its count, its name left in `name`), any other
// escape passed over. 1 at the end of the input.
int PassRtfEscape(RtfReader* r, wchar_t* name, int capacity) {
    name[0] = 0;
    const uint16_t d = ReadRtfChar(r);
    if (d == 0 || d == 0xFFFF) return 1;
    if (d == '\'') {
        ReadRtfChar(r);
        ReadRtfChar(r);
        return 0;
    }
    if (!IsWordLetter(d)) return 0;
    int32_t parameter = 0;
    bool given = false;
    ReadRawRtfWord(r, d, name, capacity, &parameter, &given);
    if (given && parameter > 0 && IsListWord(r, kRtfBin, name)) SkipRtfBinary(r, parameter);
    return 0;
}

const int kTableWords[5] = {kRtfFonttbl, kRtfColortbl, kRtfListtable, kRtfListoverridetable, kRtfStylesheet};

// Whether a word whose first letter `d` was just read may be one that
// LocateRtfTables looks for (fonttbl, colortbl, listtable,
// listoverridetable, stylesheet, upr, ud, bin), by its first two letters
// as far as the buffer shows them.
bool MayNameLocatedWord(const RtfReader* r, uint16_t d) {
    const char first = char(d | 0x20);
    if (first != 'b' && first != 'c' && first != 'f' && first != 'l' && first != 's' && first != 'u') return false;
    if (!r->readPointer || (r->charPushedBack | r->pendingBackslash | r->inputFailed)) return true;
    const uint8_t e = *r->readPointer;
    if (e == 0) return true;  // passed over by the byte reader: the long way
    if (!IsWordLetter(e)) return false;  // a word of one letter
    const char second = char(e | 0x20);
    switch (first) {
    case 'b': return second == 'i';
    case 'c':
    case 'f': return second == 'o';
    case 'l': return second == 'i';
    case 's': return second == 't';
    default: return second == 'p' || second == 'd';  // 'u'
    }
}

// One pass over the file from where the outermost group opened: the offset
// of the first of each table word outside a hidden alternative (the words
// of an upr group before its ud), up to the close of the outermost group.
// The tables are found by bytes alone, so that a big table costs one quick
// pass here and the one reading by its handler.
void LocateRtfTables(RtfReader* r) {
    for (int32_t& offset : r->tableOffsets) offset = -1;
    r->tablesLocated = 1;
    int depth = 1, alternative = 0, missing = 5;
    wchar_t name[24];
    while (missing > 0 && !r->inputFailed) {
        SkipRtfPlainBytes(r);
        const uint16_t c = ReadRtfChar(r);
        if (c == 0 || c == 0xFFFF) break;
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            if (--depth == 0) break;
            continue;
        }
        if (c != '\\') continue;
        const int32_t at = r->charCount - 1;
        // A word that cannot be one looked for here (a table's, upr, ud or
        // bin) is plain bytes after its first letter.
        const uint16_t d = ReadRtfChar(r);
        if (d == 0 || d == 0xFFFF) break;
        if (IsWordLetter(d) && !MayNameLocatedWord(r, d)) continue;
        UnreadRtfChar(r);
        if (PassRtfEscape(r, name, 24)) break;
        if (!name[0]) continue;
        if (IsListWord(r, kRtfUpr, name)) {
            ++alternative;
            continue;
        }
        if (IsListWord(r, kRtfUd, name)) {
            if (alternative > 0) --alternative;
            continue;
        }
        if (alternative > 0) continue;
        for (int i = 0; i < 5; ++i)
            if (r->tableOffsets[i] < 0 && IsListWord(r, kTableWords[i], name)) {
                r->tableOffsets[i] = at;
                --missing;
            }
    }
}

void SeekRtfInput(RtfReader* r, int32_t offset) {
    r->readPointer = nullptr;
    FileSeek(r->inputFile, offset, 0);
    r->charCount = offset;
    r->fileOffset = offset;
}

}  // namespace

int SkipRtfGroupBytes(RtfReader* r) {
    int depth = 0;
    wchar_t name[8];
    for (;;) {
        SkipRtfPlainBytes(r);
        const uint16_t c = ReadRtfChar(r);
        if (c == 0 || c == 0xFFFF || r->inputFailed) return 1;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth == 0) {
                UnreadRtfChar(r);
                return 0;
            }
            --depth;
        } else if (c == '\\') {
            if (PassRtfEscape(r, name, 8)) return 1;
        }
    }
}

int PrescanRtfDestination(RtfReader* r, int keywordIndex) {
    r->prescanning = 1;
    const int32_t savedCount = r->charCount;
    const uint16_t savedLast = r->lastChar;
    const int32_t savedPushed = r->charPushedBack;
    const int32_t savedPending = r->pendingBackslash;
    const int32_t savedDepth = r->groupDepth;
    int result = 0;
    if (!r->tablesLocated) {
        LocateRtfTables(r);
        SeekRtfInput(r, savedCount);
        r->charPushedBack = savedPushed;
        r->lastChar = savedLast;
    }
    int32_t offset = -1;
    for (int i = 0; i < 5; ++i)
        if (kTableWords[i] == keywordIndex) offset = r->tableOffsets[i];
    if (offset >= 0 && !r->inputFailed) {
        SeekRtfInput(r, offset);
        r->charPushedBack = 0;
        r->pendingBackslash = 0;
        wchar_t token[kRtfTokenCapacity];
        RtfControlWord word;
        RtfControlWord* savedWord = r->currentWord;
        r->currentWord = &word;
        if (ReadRtfToken(r, token) == 4) {
            SplitRtfControlWord(token, &word);
            if (FindRtfKeyword(r->controlWords, r->controlWordCount, word.name, r->keywordSlots) == keywordIndex && !PushRtfGroup(r)) {
                r->groupDepth = 0;
                RtfKeywordHandler handler = GetRtfKeywordHandler(r, keywordIndex);
                if (handler && !handler(r)) {
                    ReadRtfGroup(r, 1);
                    // A group left open by the end of the input is closed here.
                    while (r->groupState != &r->outermost && r->groupState->outer) EndRtfGroup(r);
                    result = 1;
                } else {
                    // The pushed group goes again.
                    EndRtfGroup(r);
                }
            }
        }
        r->currentWord = savedWord;
    }
    r->inputFailed = r->inputFailed && r->messageShown ? 1 : 0;
    SeekRtfInput(r, savedCount);
    r->prescanning = 0;
    r->lastChar = savedLast;
    r->charPushedBack = savedPushed;
    r->pendingBackslash = savedPending;
    r->groupDepth = savedDepth;
    r->textLength = r->outermost.destinationStart;
    return result;
}

int EndRtfGroup(RtfReader* r) {
    RtfReaderGroupState* g = r->groupState;
    RtfReaderGroupState* o = g->outer;
    if (!o) return 0;
    if (g->destination == o->destination) {
        switch (g->destination) {
        case kDestInfo: StoreInfoItem(r, g); break;
        case kDestRevisionTable:
            if (EndRtfRevisionGroup(r, g)) return 1;
            break;
        case kDestIgnored: DropGroupText(r, g); break;
        case kDestLegacyNumbering: o->legacy = g->legacy; break;
        case kDestPicture:
            // A picture group nested in another ends on its own.
            if (EndRtfPictureGroup(r, g)) return 1;
            break;
        case kDestFootnote: {
            // The first group inside a note holds its mark.
            auto* note = static_cast<RtfFootnoteRecord*>(RtfDestinationRecord(g, kDestFootnote));
            if (note && note->markState == 1) {
                CopyGroupText(r, g, note->markText, 29);
                DropGroupText(r, g);
                note->markState = 2;
            }
            break;
        }
        default: break;
        }
    } else {
        switch (g->destination) {
        case kDestKeycode:
            StoreShortcutKey(r, g, o);
            DropGroupText(r, g);
            break;
        case kDestField:
        case kDestFieldResult13:
        case kDestFieldResult15:
            // A field whose result is plain or contents text keeps it too.
            if (EndRtfField(r, g)) return 1;
            break;
        case kDestLegacyNumbering:
            o->legacy = g->legacy;
            o->legacyLevel = g->legacyLevel;
            DropGroupText(r, g);
            break;
        case kDestSectionNumberingLevel:
            if (g->legacyLevel >= 1 && g->legacyLevel <= 9) r->sectionLevels[g->legacyLevel - 1] = g->legacy;
            DropGroupText(r, g);
            break;
        case kDestNumberTextBefore:
        case kDestNumberTextAfter:
            CopyGroupText(r, g, g->destination == kDestNumberTextBefore ? o->legacy.textBefore : o->legacy.textAfter, 31);
            DropGroupText(r, g);
            break;
        case kDestList:
            CommitRtfListDefinition(r);
            DropGroupText(r, g);
            break;
        case kDestListLevel:
            EndRtfListLevel(r);
            DropGroupText(r, g);
            break;
        case kDestBookmark: {
            // The name becomes a bookmark record where the group stood.
            wchar_t name[20];
            CopyGroupText(r, g, name, 19);
            DropGroupText(r, g);
            uint16_t record[32];
            int length = 32;
            if (name[0] && MakeBookmarkField(record, &length, uint32_t(r->document->bookmarkSequence), name)) {
                ++r->document->bookmarkSequence;
                if (AppendRtfText(r, record, length) == 0) {
                    g->destinationStart = r->textLength;
                    // An enclosing field instruction does not swallow it.
                    for (RtfReaderGroupState* p = o; p && p->destination == kDestFieldInst; p = p->outer)
                        p->destinationStart = r->textLength;
                }
            }
            break;
        }
        case kDestFieldInst:
            if (ParseRtfFieldInstruction(r, g)) return 1;
            DropGroupText(r, g);
            break;
        case kDestIndexEntry: {
            // The entry's text becomes an index entry record where the
            // group stood.
            wchar_t name[50];
            CopyGroupText(r, g, name, 49);
            DropGroupText(r, g);
            uint16_t record[72];
            int room = 72;
            if (name[0] && MakeNameEscape(record, &room, name) && AppendRtfText(r, record, room) == 0)
                g->destinationStart = r->textLength;
            break;
        }
        case kDestAnnotation:
        case kDestAnnotationInitials:
        case kDestAnnotationAuthor:
        case kDestAnnotationTime:
        case kDestAnnotationDate:
        case kDestAnnotationStart:
        case kDestAnnotationEnd:
        case kDestAnnotationReference:
            if (EndRtfAnnotationGroup(r, g)) return 1;
            break;
        case kDestFormFieldText:
            if (EndRtfFormFieldText(r, g)) return 1;
            break;
        case kDestRevisionTable:
        case kDestOldCharProps:
        case kDestOldParaProps:
            if (EndRtfRevisionGroup(r, g)) return 1;
            break;
        case kDestCalculation:
            if (EndRtfCalculation(r, g)) return 1;
            break;
        case kDestPicture:
            if (EndRtfPictureGroup(r, g)) return 1;
            break;
        case kDestObjectData:
            if (EndRtfObjectData(r, g)) return 1;
            break;
        case kDestShapeInstance:
        case kDestShapeProperty:
        case kDestShapeName:
        case kDestShapeValue:
        case kDestShapeText:
            if (EndRtfShapeGroup(r, g)) return 1;
            break;
        case kDestDrawingObject:
        case kDestDrawingText:
            if (EndRtfDrawingGroup(r, g)) return 1;
            break;
        default:
            if (g->destinationState != 0) {
                DropGroupText(r, g);
            } else if (g->destination == kDestFootnote) {
                if (EndRtfFootnote(r)) return 1;
            } else if (r->textLength > g->destinationStart) {
                if (!CommitRtfParagraph(r)) return 1;
                DropGroupText(r, g);
            }
            break;
        }
    }
    if (g->destinationData && g->destinationData != o->destinationData) FreeMem(g->destinationData);
    if (g->flags & 1) {
        if (g->destination == kDestSkipped) o->flags &= uint16_t(~1);
        else o->flags |= 1;
    }
    r->groupState = o;
    g->outer = r->spareGroups;
    r->spareGroups = g;
    return 0;
}
