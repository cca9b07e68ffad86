// The text of stories: paragraph after paragraph with their formats, and
// inside each paragraph the text stream with its escapes turned into RTF
// text, Unicode fallbacks in the right count, objects, fields and the
// fields that enclose generated paragraphs.
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <new>

#include "base/code_pages.h"
#include "base/ptr_array.h"
#include "docmodel/char_format.h"
#include "base/int_math.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/format_records.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/text_escapes.h"
#include "docstruct/word_bounds.h"
#include "layout/field_text_dispatch.h"
#include "rtf/writer/rtf_writer.h"
#include "services/language_ids.h"

using namespace rtfkw;

namespace {

constexpr int kLineLimit = 220;
constexpr uint16_t kParaInOuterField = 0x100;
constexpr uint16_t kParaInContents = 0x80;

// Interns the running format when an instruction changed it, then writes
// what differs from the format in force.
struct RunningFormat {
    CharFormat format;
    bool pending;
};

// Groups opened only for a fallback count end before format words, which
// would otherwise end with them.
int CloseCountGroups(RtfWriter* w) {
    while (w->groupCount > 0 && w->groupStack[w->groupCount - 1].ucGroup)
        if (CloseRtfGroup(w)) return 1;
    return 0;
}

int Sync(RtfWriter* w, RunningFormat* f) {
    if (f->pending) {
        const int index = FindOrAddCharFormat(w->document, &f->format, 0);
        if (index < 0 || (index & 0x8000)) return 1;
        w->wantedCharFormat = index;
        f->pending = false;
    }
    if (w->wantedCharFormat != w->lastCharFormat && CloseCountGroups(w)) return 1;
    return SyncRtfCharFormat(w);
}

int WriteUnicodeChar(RtfWriter* w, const CharFormat& f, wchar_t u) {
    int language = f.westernLanguage;
    if (language == 0 || language == kNotSet16) language = w->defaultLanguage;
    int codePage = GetCodePageOfLanguage(language);
    if (codePage == 0) codePage = w->codePage;
    char bytes[10];
    int n = WideToMultiByte(uint32_t(codePage), &u, 1, bytes, 10);
    if (n <= 0) {
        bytes[0] = '?';
        n = 1;
    }
    if (n != w->unicodeSkip + 1) {
        // An enclosing count group with this count is closed back to;
        // otherwise a group of its own carries the new count.
        int found = -1;
        for (int i = w->groupCount - 1; i >= 0 && w->groupStack[i].ucGroup; --i)
            if (w->groupStack[i].unicodeSkip + 1 == n) {
                found = i;
                break;
            }
        if (found >= 0) {
            while (w->groupCount > found)
                if (CloseRtfGroup(w)) return 1;
        } else {
            if (OpenRtfGroup(w)) return 1;
            w->groupStack[w->groupCount - 1].ucGroup = 1;
            if (WriteRtfWordValue(w, kUc, n)) return 1;
            w->unicodeSkip = n - 1;
        }
    }
    char number[16];
    std::snprintf(number, sizeof number, "\\u%u", unsigned(uint16_t(u)));
    WriteRtfAsciiBytes(w, number);
    for (int i = 0; i < n; ++i) WriteRtfHexByte(w, uint8_t(bytes[i]));
    w->delimited = 1;
    return w->writeFailed;
}

// One character of text with the escapes RTF needs.
int WriteTextUnit(RtfWriter* w, RunningFormat* f, wchar_t u) {
    if (Sync(w, f)) return 1;
    switch (u) {
    case 9: return WriteRtfWord(w, kTab);
    case 10:
    case 11: return WriteRtfWord(w, kLine);
    case L'\\':
    case L'{':
    case L'}':
        WriteRtfChar(w, L'\\', 1);
        WriteRtfChar(w, u, 1);
        break;
    default:
        if (u < 128) {
            WriteRtfChar(w, u, 1);
        } else if (u <= 255) {
            WriteRtfHexByte(w, u);
            w->delimited = 1;
        } else if (WriteUnicodeChar(w, f->format, u)) {
            return 1;
        }
        break;
    }
    if (w->column > kLineLimit) WriteRtfChar(w, 10, 1);
    return w->writeFailed;
}

// A field in the text: its present text, written like the paragraph's own.
int WriteFieldText(RtfWriter* w, Paragraph* para, uint16_t* record, RunningFormat* f) {
    int removal = 0;
    const wchar_t* text = GetFieldText(w->currentStory, para, record, &f->format, kFieldModeCurrent, &removal);
    for (int i = 0; text && text[i]; ++i)
        if (WriteTextUnit(w, f, text[i])) return 1;
    return 0;
}

}  // namespace

int SyncRtfCharFormat(RtfWriter* w) {
    if (w->wantedCharFormat == w->lastCharFormat) return 0;
    return WriteRtfCharFormat(w, w->wantedCharFormat, 0);
}

int StepRtfGeneratedFieldState(uint32_t* state, int wanted) {
    if ((*state & 2) || ((wanted != 0) == ((*state & 1) != 0))) return 0;
    if (wanted) {
        *state |= 1;
        return 1;
    }
    *state = (*state & ~1u) | 2;
    return -1;
}

int UpdateRtfGeneratedFields(RtfWriter* w, uint16_t paragraphFlags) {
    int step = StepRtfGeneratedFieldState(&w->outerFieldState, paragraphFlags & kParaInOuterField);
    if (step == 1 && BeginRtfField(w, 1, nullptr)) return 1;
    if (step == -1 && EndRtfField(w)) return 1;
    step = StepRtfGeneratedFieldState(&w->tocFieldState, paragraphFlags & kParaInContents);
    if (step == 1) {
        const wchar_t* switchText = w->keywords[kContentsSwitch];
        wchar_t argument[128];
        if (w->document->contentsDepth != 0)
            std::swprintf(argument, 128, L"%ls \"1-%d\"", switchText, int(w->document->contentsDepth));
        else
            std::swprintf(argument, 128, L"%ls", switchText);
        if (BeginRtfField(w, 2, argument)) return 1;
    }
    if (step == -1 && EndRtfField(w)) return 1;
    return 0;
}

namespace {

// Each of the document's index words that stands at the position as a
// whole word, in the same capitals, gets a hidden index entry there.
int WriteRtfIndexWords(RtfWriter* w, const Paragraph* para, int at) {
    const SortedStringList& words = w->document->strings;
    for (int k = 0; k < words.count; ++k) {
        const wchar_t* word = words.strings[k];
        const int n = word ? int(std::wcslen(word)) : 0;
        if (n == 0 || at + n > para->length) continue;
        int c = 0;
        while (c < n && para->text[at + c] == uint16_t(word[c])) ++c;
        if (c < n || !IsWholeWordAt(para->text, para->length, at, at + n)) continue;
        if (OpenRtfGroup(w) || WriteRtfWord(w, kV) || OpenRtfGroup(w) || WriteRtfWord(w, kXe) || OpenRtfGroup(w) ||
            WriteRtfText(w, word) || CloseRtfGroup(w) || CloseRtfGroup(w) || CloseRtfGroup(w))
            return 1;
    }
    return 0;
}

}  // namespace

int WriteRtfParagraphText(RtfWriter* w, Paragraph* para, int endWord) {
    Document* doc = w->document;
    const bool body = w->currentStory == w->bodyStory;
    const bool objectParagraph = (para->flags & kParaObject) != 0;
    if ((para->flags & 0x4) && WriteRtfWord(w, kPage)) return 1;
    if (body && WriteRtfSectionChange(w, para->pageFormat, para->section)) return 1;
    if (!objectParagraph && WriteRtfParaFormat(w, para->paraFormat, para, 0)) return 1;
    if (body || w->currentStory == w->objectStory) {
        w->paragraphObjects = CollectRtfParagraphObjects(w, w->currentStory, para, w->bodyParagraphIndex, w->bodyParagraphLast);
        if (WriteRtfAnchoredShapes(w)) return 1;
    }
    if (UpdateRtfGeneratedFields(w, para->flags)) return 1;
    if (body && BuildRtfCommentIds(w)) return 1;
    const bool comments = body && w->commentIds;
    // The text starts in the format of the paragraph mark, which the
    // paragraph format has just put in force.
    RunningFormat f;
    const ParaFormat* pf = GetParagraphFormat(doc, para);
    const int start = pf->markFormat >= 0 && pf->markFormat < doc->charFormats.count ? pf->markFormat : 0;
    f.format = doc->charFormats.items[start];
    f.pending = false;
    if (!objectParagraph) w->wantedCharFormat = start;
    uint16_t* t = para->text;
    for (int i = 0; i < para->length;) {
        const uint16_t u = t[i];
        if (u == 0) break;
        if (w->annotationMarkPending) {
            if (WriteRtfWord(w, kChatn)) return 1;
            w->annotationMarkPending = 0;
        }
        if (comments && u != kEscFormat && u != kEscMarker) {
            int ended = 0;
            if (WriteRtfCommentMarks(w, para, i, &ended)) return 1;
            if (ended) {
                // The comment's text wrote formats of its own.
                f.pending = true;
                if (Sync(w, &f)) return 1;
            }
        }
        if (doc->strings.count > 0 && IsWordStartAt(t, para->length, i) && WriteRtfIndexWords(w, para, i)) return 1;
        if (u != kEscFormat && f.format.hyperlink != w->openHyperlink) {
            const int h = f.format.hyperlink == kNotSet16 ? 0 : f.format.hyperlink;
            if (h != w->openHyperlink) {
                if (w->openHyperlink && EndRtfHyperlink(w)) return 1;
                if (h && WriteRtfHyperlink(w, h)) return 1;
            }
        }
        int advance = 1;
        switch (u) {
        case kEscFormat:
            if (i + kFormatEscUnits > para->length) return 0;
            ApplyFormatInstruction(doc, para, t + i, &f.format);
            f.pending = true;
            advance = kFormatEscUnits;
            break;
        case kEscObject:
            if (i + kObjectEscUnits > para->length) return 0;
            if (Sync(w, &f)) return 1;
            if (w->nestLevel >= 0 && w->nestLevel < kRtfMaxNestLevels) w->tableHolderFormats[w->nestLevel] = para->paraFormat;
            if (WriteRtfInlineObject(w, t + i)) return 1;
            advance = kObjectEscUnits;
            break;
        case kEscField: {
            advance = EscapeUnitsAt(t, i);
            if (advance <= 0 || i + advance > para->length) return 0;
            const int type = ReadFieldRecord(t + i).type;
            if (type != 12 && type != 18 && Sync(w, &f)) return 1;
            int asText = 0;
            if (WriteRtfFieldEscape(w, para, t + i, &asText)) return 1;
            if (asText && WriteFieldText(w, para, t + i, &f)) return 1;
            break;
        }
        case kEscMarker:
            WriteRtfAsciiBytes(w, "\\-");
            w->delimited = 1;
            break;
        default:
            if (w->dropCapLetterAt == i + 1) break;  // written with its drop cap
            if (WriteTextUnit(w, &f, wchar_t(u))) return 1;
            break;
        }
        i += advance;
        if (objectParagraph) break;
    }
    if (comments) {
        int ended = 0;
        if (WriteRtfCommentMarks(w, para, para->length, &ended)) return 1;
        if (ended) f.pending = true;
    }
    if (f.pending) {
        const int index = FindOrAddCharFormat(doc, &f.format, 0);
        if (index < 0 || (index & 0x8000)) return 1;
        w->wantedCharFormat = index;
    }
    if (CloseCountGroups(w) || SyncRtfCharFormat(w)) return 1;
    w->lastWasObjectParagraph = objectParagraph ? 1 : 0;
    if (objectParagraph || endWord < 0) return 0;
    if (WriteRtfWord(w, endWord)) return 1;
    WriteRtfChar(w, 10, 0);
    w->delimited = 1;
    return w->writeFailed;
}

namespace {

// The letter a drop cap drops: the first character, past format
// instructions and the fields of types 11 and 18; -1 when an object, an
// optional hyphen, another field, a tab or the end comes first.
int DropCapLetterOffset(const Paragraph* p) {
    for (int i = 0; i < p->length;) {
        const uint16_t u = p->text[i];
        if (u == 0 || u == kEscObject || u == kEscMarker || u == 9) return -1;
        if (u == kEscFormat) {
            i += kFormatEscUnits;
        } else if (u == kEscField) {
            const int type = i + 2 < p->length ? ReadFieldRecord(p->text + i).type : 0;
            const int units = EscapeUnitsAt(p->text, i);
            if ((type != 11 && type != 18) || units <= 0) return -1;
            i += units;
        } else {
            return i;
        }
    }
    return -1;
}

// The lines the dropped letter spans: the lines after the first are added
// up until they reach past the first's height by half a line.
int DropCapLineCount(const Paragraph* p) {
    if (!p->runs || p->runCount < 1) return 0;
    const int first = p->runs[0].lineHeight;
    int sum = 0, lines = 0;
    for (int i = 1; i < p->runCount; ++i) {
        const int h = p->runs[i].lineHeight;
        sum += h;
        if (sum > first + h / 2) break;
        ++lines;
    }
    return lines;
}

// A paragraph whose format names a drop cap is written after a paragraph of
// its own that holds the letter in the drop cap's format; the paragraph
// then leaves the letter out.
int WriteRtfDropCap(RtfWriter* w, Paragraph* p) {
    Document* doc = w->document;
    const ParaFormat* pf = GetParagraphFormat(doc, p);
    if (pf->formatRecord <= 0 || pf->formatRecord >= doc->formatRecords.count) return 0;
    const FormatRecord& cap = doc->formatRecords.items[pf->formatRecord];
    const int kind = cap.flags & kFormatRecordKind;
    if (kind == 0 || (cap.flags & kFormatRecordFree)) return 0;
    const int at = DropCapLetterOffset(p);
    if (at < 0) return 0;
    if (WriteRtfParaFormat(w, p->paraFormat, p, 0) || WriteRtfWord(w, kKeepn) || WriteRtfWord(w, kPvpara) ||
        (kind == 2 && WriteRtfWord(w, kPhpg)))
        return 1;
    const int distance = cap.values[2];
    if (distance > 0) {
        const int32_t t = MulDivRound(distance, 1440, 1200);
        if (WriteRtfWordValue(w, kDxfrtext, t) || WriteRtfWordValue(w, kDfrmtxtx, t) || WriteRtfWordValue(w, kDfrmtxty, 0))
            return 1;
    }
    if (WriteRtfWordValue(w, kDropcapt, kind == 2 ? 2 : 1) || WriteRtfWordValue(w, kDropcapli, DropCapLineCount(p)) ||
        OpenRtfGroup(w))
        return 1;
    // The letter's format: the paragraph's with the drop cap's attributes.
    const int mark = pf->markFormat >= 0 && pf->markFormat < doc->charFormats.count ? pf->markFormat : 0;
    CharFormat letter = doc->charFormats.items[mark];
    if (cap.attributeSet >= 0 && cap.attributeSet < doc->attributeSets.count)
        ApplyAttributeSetToCharFormat(&letter, &doc->attributeSets.items[cap.attributeSet]);
    const int format = FindOrAddCharFormat(doc, &letter, -1);
    if (format < 0 || (format & 0x8000) || WriteRtfCharFormat(w, format, 0)) return 1;
    w->lastCharFormat = format;
    if (WriteRtfChar(w, L'{', 0) || WriteRtfChar(w, wchar_t(p->text[at]), 0) || WriteRtfChar(w, L'}', 0)) return 1;
    if (w->highlightOpen) {
        if (WriteRtfChar(w, L'}', 1)) return 1;
        w->highlightOpen = 0;
    }
    if (WriteRtfWord(w, kPar) || CloseRtfGroup(w)) return 1;
    w->needParagraphReset = 1;
    // The group's end took the letter's format back: the text that follows
    // writes its own in full.
    w->lastCharFormat = -1;
    w->lastParaFormat = -1;
    w->dropCapLetterAt = at + 1;
    return 0;
}

// The pages that begin without text after the paragraph: a page break and
// the objects fixed on the page, each in a paragraph of its own.
int WritePagesWithoutText(RtfWriter* w, const Paragraph* p, bool last) {
    bool first = true;
    int32_t count = 0;
    void* const* entries = w->pageObjectAnchors ? GetPtrArrayItems(w->pageObjectAnchors, &count) : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        auto* entry = static_cast<PageObjectAnchor*>(entries[i]);
        if (entry->paragraph != p || entry->objects.count == 0) continue;
        // A paragraph before the last one has ended with its mark already.
        if ((last || !first) && WriteRtfWord(w, kPar)) return 1;
        first = false;
        if (WriteRtfWord(w, kPagebb)) return 1;
        // The break is this paragraph's own: the next writes its format in full.
        w->lastParaFormat = -1;
        delete w->paragraphObjects;
        w->paragraphObjects = new (std::nothrow) ObjectList();
        if (!w->paragraphObjects) return 1;
        CopyObjectList(w->paragraphObjects, &entry->objects, 0);
        if (WriteRtfAnchoredShapes(w)) return 1;
    }
    return 0;
}

}  // namespace

namespace {

// Any unit of the paragraph that is not a format instruction: an empty
// paragraph before a section break keeps its paragraph word, since a break
// word right after one makes no paragraph of its own.
bool HoldsText(const Paragraph* p) {
    for (int i = 0; i < p->length && p->text[i];) {
        if (p->text[i] != kEscFormat) return true;
        i += kFormatEscUnits;
    }
    return false;
}

}  // namespace

int WriteRtfTextList(RtfWriter* w, Story* story, int endWord) {
    Story* saved = w->currentStory;
    w->currentStory = story;
    int failed = 0;
    int index = 0;
    for (Paragraph* p = story ? story->first : nullptr; p && p->next && !failed; p = p->next, ++index) {
        if (!(p->flags & (kParaInOuterField | kParaInContents))) failed = UpdateRtfGeneratedFields(w, p->flags);
        const bool last = p->next->next == nullptr;
        if (story == w->bodyStory || story == w->objectStory) {
            w->bodyParagraphIndex = index;
            w->bodyParagraphLast = last ? 1 : 0;
        }
        // Before a section break the break word ends the paragraph: a
        // paragraph word there would make an empty paragraph of its own.
        int end = last ? endWord : kPar;
        if (!last && story == w->bodyStory && w->lastSection >= 0 && HoldsText(p) &&
            (p->next->section != p->section || p->next->pageFormat != p->pageFormat) && !(p->next->flags & kParaObject))
            end = -1;
        if (!failed && !w->inTable) failed = WriteRtfDropCap(w, p);
        if (!failed) failed = WriteRtfParagraphText(w, p, end);
        w->dropCapLetterAt = 0;
        if (!failed && w->highlightOpen) {
            failed = WriteRtfChar(w, L'}', 1);
            w->highlightOpen = 0;
        }
        if (!failed && story == w->bodyStory) failed = WritePagesWithoutText(w, p, last);
    }
    if (!failed && ((w->outerFieldState & 1) || (w->tocFieldState & 1))) failed = UpdateRtfGeneratedFields(w, 0);
    // A link never reaches past the end of its story.
    if (!failed && w->openHyperlink) failed = EndRtfHyperlink(w);
    w->currentStory = saved;
    return failed;
}
