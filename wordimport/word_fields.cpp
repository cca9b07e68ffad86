// Field characters of a Word story: the stack of open fields, which of a
// field's characters reach the document, the collection of a field's text
// for its converter, and form fields (text, check box, drop-down) from
// their data in the Data stream.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "base/compound_stream.h"
#include "base/int_math.h"
#include "base/memory.h"
#include "base/text_helpers.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "wordformat/word_clx.h"
#include "wordformat/word_descriptors.h"
#include "wordformat/word_field_text.h"
#include "wordformat/word_form_fields.h"
#include "wordformat/word_picture_header.h"
#include "wordformat/word_stream_bytes.h"
#include "wordformat/word_stylesheet.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"

namespace {

// DispatchSpecialCharacter takes one field character at a time, opens, splits or closes a level of
// im->fields, and sets skipFieldText to say whether the text that follows is left out. At a begin,
// the text of the whole field is read ahead through the piece table and handed to a converter
// chosen by the field's kind. Kinds whose result is rebuilt have their stored result skipped, the
// others let it through. ImportFormFieldData makes the objects of form fields from the Data stream
// and queues the text ranges of text fields in im->formFieldRanges. ImportFormFieldResults has to
// run afterwards, because it is what brings those queued ranges in.
constexpr int kFieldTextUnits = 4096;

// Field kinds (flt) the dispatch handles by name.
enum : uint32_t {
    kFltUnknown = 2, kFltRef = 3, kFltSet = 6, kFltIf = 7, kFltInfo = 14, kFltTitle = 15,
    kFltLastSavedBy = 20, kFltCreateDate = 21, kFltSaveDate = 22, kFltPrintDate = 23, kFltNumPages = 26,
    kFltFileName = 29, kFltDate = 31, kFltTime = 32, kFltPage = 33, kFltFormula = 34, kFltPageRef = 37,
    kFltAsk = 38, kFltMergeRec = 44, kFltEquation = 49, kFltGotoButton = 50, kFltAutoNumOut = 52, kFltAutoNumLgl = 53,
    kFltAutoNum = 54, kFltLink = 56, kFltSymbol = 57, kFltEmbed = 58, kFltMergeField = 59, kFltUserName = 60,
    kFltUserInitials = 61, kFltSection = 65, kFltSectionPages = 66, kFltFormText = 70, kFltNoteRef = 72,
    kFltDocProperty = 85, kFltHyperlink = 88, kFltFormTextResult = 256,
};

// The plex of field characters of a story kind; another story's is the
// one the walk took.
const WordPlc* FieldPlcOf(WordImporter* im, int kind) {
    const WordPlc* plc = GetFieldPlc(im, kind);
    // Both plexes may be missing. The null then goes on to ReadFld, which answers that there is no
    // descriptor.
    return plc ? plc : im->fieldPlc;
}

// Characters of the text stream read one by one through the piece table,
// a window of one piece's bytes at a time.
struct CharacterReader {
    // Holds two caches: the piece that contains the last cp, and a window of up to 1024 of its
    // characters. A change of piece empties the window, since the character width and the file
    // offset belong to the piece.
    WordImporter* im;
    const Chp* chp;
    int32_t piece = -1;
    uint32_t pieceStart = 0, pieceEnd = 0, pieceFc = 0;
    int wide = 0;
    uint32_t windowCp = 0;
    std::vector<uint8_t> window;
    std::vector<wchar_t> converted;

    // The character at the absolute cp; false past the text.
    bool Read(uint32_t cp, wchar_t* out) {
        WordPieceTable* pieces = im->clx ? im->clx->GetPieceTable() : nullptr;
        if (!pieces) return false;
        if (piece < 0 || cp < pieceStart || cp >= pieceEnd) {
            piece = pieces->FindPiece(cp);
            if (piece < 0) return false;
            pieceStart = pieces->GetPieceStart(piece);
            pieceEnd = pieces->GetPieceEnd(piece);
            pieceFc = pieces->GetPieceOffset(piece, &wide);
            window.clear();
        }
        // A piece stores either one or two bytes per character, so cp distances are multiplied by
        // this width wherever they become byte distances.
        const uint32_t width = wide ? 2 : 1;
        // A cp below the window's first one refills it just as a cp past its end does, and the new
        // window then starts at the requested cp.
        if (window.empty() || cp < windowCp || (cp - windowCp + 1) * width > window.size()) {
            const uint32_t count = pieceEnd - cp < 1024 ? pieceEnd - cp : 1024;
            // Computed in 64 bits so that a damaged offset cannot wrap round below the stream
            // size. In a two-byte piece that starts at cp 100 and offset 2048, cp 110 lies at 2048
            // + 10 * 2 = 2068.
            const uint64_t fc = uint64_t(pieceFc) + uint64_t(cp - pieceStart) * width;
            const uint32_t size = im->wordDocumentStream->GetSize();
            if (fc >= size) return false;
            uint32_t bytes = count * width;
            // Near the end of the stream the window shrinks to whole characters: 5 bytes left in a
            // two-byte piece give a window of 4.
            if (fc + bytes > size) bytes = uint32_t(size - fc) / width * width;
            if (bytes == 0) return false;
            window.resize(bytes);
            if (im->wordDocumentStream->Seek(int32_t(fc), 0) != int32_t(fc) ||
                im->wordDocumentStream->Read(window.data(), bytes) != bytes) {
                // A failed read must not leave a window of the right size with wrong bytes in it,
                // or the next call would take it as valid.
                window.clear();
                return false;
            }
            windowCp = cp;
        }
        const uint8_t* at = window.data() + (cp - windowCp) * width;
        if (wide) {
            // Word 6/95 keeps code-page codes in its 16-bit units, not UTF-16.
            const uint16_t unit = uint16_t(at[0] | at[1] << 8);
            *out = wchar_t(im->version < 8 ? WordSixUnitToUnicode(im, chp, unit) : unit);
        } else if (at[0] < 0x80) {
            *out = wchar_t(at[0]);
        } else {
            // Bytes from 0x80 up depend on the run's code page. If the conversion yields nothing,
            // the byte's own value stands in as the character.
            ConvertRunBytes(im, chp, at, 1, &converted);
            *out = converted.empty() ? wchar_t(at[0]) : converted[0];
        }
        return true;
    }
};

// Looks up the descriptor stored for exactly this position, counted from the story's start. The
// result tells whether the plex knows the position, and hasData whether a descriptor was unpacked
// from it, so fld may be read only when hasData is set.
bool ReadFld(const WordPlc* plc, uint32_t relativeCp, FieldDescriptor* fld, bool* hasData) {
    *hasData = false;
    if (!plc || plc->GetCount() <= 0) return false;
    const int32_t i = plc->FindIndex(relativeCp);
    // The index found may belong to a neighbouring position, so the position itself has to match.
    if (i < 0 || plc->GetPosition(i) != relativeCp) return false;
    const uint8_t* data = plc->GetData(i);
    // A known position without a usable descriptor still counts as found. DispatchSpecialCharacter
    // then ignores the character instead of judging it by its code.
    if (!data || plc->GetElementSize() < 2) return true;
    *hasData = UnpackFieldDescriptor(fld, data, uint32_t(plc->GetElementSize())) > 0;
    return true;
}

// The text of the field beginning at cp (absolute, the begin itself not
// included) up to its closing end, at most 4096 units. The end's private
// result flag is remembered.
void CollectFieldText(WordImporter* im, uint32_t cp, uint32_t storyStart, const Chp* chp,
                      std::vector<wchar_t>* text) {
    CharacterReader reader{im, chp};
    const WordPlc* plc = FieldPlcOf(im, im->storyKind);
    const uint32_t storyEnd = im->fib->GetStoryEnd(im->storyKind);
    text->clear();
    // Cleared first, so a field whose end is not reached does not inherit the flag of the field
    // before it.
    im->fieldPrivateResult = 0;
    int level = 1;
    // Stops at 4095 collected units, which leaves room for the terminating zero pushed after the
    // loop.
    for (uint32_t at = cp + 1; at < storyEnd && text->size() < kFieldTextUnits - 1; ++at) {
        wchar_t c = 0;
        if (!reader.Read(at, &c)) break;
        // Stored before it is examined, so the text also holds the marks of nested fields and the
        // closing 0x15 itself.
        text->push_back(c);
        if (c == 0x13) {
            // Nested fields raise the level, so their ends do not close the outer one. For begin,
            // begin, end, end the level runs 1, 2, 1, 0 and the second end stops the loop.
            ++level;
        } else if (c == 0x15 && --level == 0) {
            FieldDescriptor fld;
            bool hasData = false;
            // The plex counts positions from the story's start while the loop runs on absolute
            // ones, hence the subtraction.
            if (at >= storyStart && ReadFld(plc, at - storyStart, &fld, &hasData) && hasData)
                im->fieldPrivateResult = (fld.byte1 >> 5) & 1;
            break;
        }
    }
    text->push_back(0);
}

// The first word of a field instruction, trimmed.
std::wstring FirstWord(const wchar_t* text) {
    while (*text == L' ' || *text == L'\t' || *text == 0x13) ++text;
    // The word ends at a blank, a tab or any field mark, so " DATE \@ x" gives "DATE". Text that
    // is empty after trimming gives an empty word.
    const wchar_t* end = text;
    while (*end && *end != L' ' && *end != L'\t' && *end != 0x14 && *end != 0x15 && *end != 0x13) ++end;
    return std::wstring(text, size_t(end - text));
}

// Tells for which kinds the stored result is replaced by what the converter appended. REF (3),
// equations (49), go-to buttons (50), links (56), embedded objects (58) and hyperlinks (88) are
// absent, so their stored result shows. 256 is listed so that the result of a text form field
// stays hidden in the ordinary pass.
bool RebuiltKind(uint32_t kind) {
    switch (kind) {
    case 6: case 7: case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23:
    case 26: case 29: case 31: case 32: case 33: case 34: case 37: case 38: case 44: case 52: case 53: case 54:
    case 57: case 59: case 60: case 61: case 65: case 66: case 70: case 71: case 72: case 83: case 85: case 256:
        return true;
    default: return false;
    }
}

// Levels count from 1 and slot 0 stays unused. Fields nested deeper than kFieldLevels are counted
// in depth but have no slot, which keeps their ends paired with their begins.
void PushField(WordImporter* im, uint32_t kind) {
    WordFieldStack& s = im->fields;
    if (s.depth < 255) ++s.depth;
    if (s.depth <= uint32_t(kFieldLevels)) {
        s.kinds[s.depth] = kind;
        s.hyperlinks[s.depth] = 0;
    }
}

void PopField(WordImporter* im) {
    WordFieldStack& s = im->fields;
    // An end without a begin is ignored, as depth is unsigned and would wrap.
    if (s.depth == 0) return;
    if (s.depth <= uint32_t(kFieldLevels)) {
        // Cleared slots matter: the scans over the stack stop at kind 0, and a leftover hyperlink
        // would pass to the next field on this level.
        s.kinds[s.depth] = 0;
        s.hyperlinks[s.depth] = 0;
    }
    --s.depth;
}

// Gives 0 both when no field is open and when the innermost one lies below the recorded levels. A
// nonzero answer therefore means that depth is a valid index into kinds.
uint32_t InnermostKind(const WordImporter* im) {
    const WordFieldStack& s = im->fields;
    return s.depth >= 1 && s.depth <= uint32_t(kFieldLevels) ? s.kinds[s.depth] : 0;
}

// The converter of a field kind; 0 when nothing was appended. *handled is
// cleared for kinds without a converter.
int ConvertField(WordImporter* im, uint32_t* kind, const wchar_t* text, uint32_t beginCp, const Chp* chp,
                 bool* handled) {
    *handled = true;
    CharFormat run{};
    switch (*kind) {
    case kFltRef:
        if (ImportRefField(im, text)) {
            *kind = kFltNoteRef;
            // FieldBegin has already pushed the field as a REF, whose stored result would show.
            // Marked as a note reference it counts as rebuilt, so the stored result is not added
            // to the reference just imported.
            im->fields.kinds[im->fields.depth] = kFltNoteRef;
            return 1;
        }
        *handled = false;  // the stored result shows as text
        return 0;
    case kFltIf:
        if (IsFieldKindOpen(im, kFltAsk) || IsFieldKindOpen(im, kFltSet)) {
            *handled = false;
            return 0;
        }
        return AppendFieldResult(im, text);
    case kFltInfo:
    case kFltDocProperty: return ImportDocPropertyField(im, text);
    case 15: case 16: case 17: case 18: case 19: case 20:
        // The summary kinds run in sequence and are passed on counted from 1: 15 becomes 1 and 20
        // becomes 6.
        return ImportSummaryField(im, text, int(*kind - kFltTitle + 1));
    case kFltCreateDate: return ImportDateField(im, text, 0);
    case kFltSaveDate: return ImportDateField(im, text, 4);
    case kFltPrintDate: return ImportDateField(im, text, 2);
    case kFltNumPages: return ImportPageNumberField(im, text, 0, 1);
    case kFltFileName: return ImportFileNameField(im, text);
    case kFltDate: return ImportDateField(im, text, 6);
    case kFltTime: return ImportDateField(im, text, 7);
    case kFltPage: return ImportPageNumberField(im, text, 0, 0);
    case kFltFormula: return ImportFormulaField(im, text, beginCp, im->fieldPrivateResult);
    case kFltPageRef: return ImportPageRefField(im, text);
    case kFltMergeRec: return ImportMergeField(im, text, 1);
    case kFltGotoButton:
        *handled = false;  // its stored result carries the link
        // The field's run format is needed to build the item. If it does not convert, nothing is
        // appended, and as handled is already false the stored result shows instead.
        if (ConvertCharacterProperties(im, chp, &run, DocumentCharStyleOfDefault(im)))
            return ImportGotoButtonField(im, text, &run);
        return 0;
    case kFltEquation:
        *handled = false;  // a stored result shows as text
        if (ConvertCharacterProperties(im, chp, &run, DocumentCharStyleOfDefault(im)))
            return ImportEquationField(im, text, &run);
        return 0;
    case kFltAutoNumOut: case kFltAutoNumLgl: case kFltAutoNum: return ImportAutoNumberField(im, int(*kind));
    case kFltSymbol:
        // Here handled stays true, so after a failed conversion FieldBegin falls back to
        // AppendFieldResult for the symbol.
        if (ConvertCharacterProperties(im, chp, &run, DocumentCharStyleOfDefault(im)))
            return ImportSymbolField(im, text, &run);
        return 0;
    case kFltMergeField: return ImportMergeField(im, text, 0);
    case kFltUserName: return ImportUserField(im, text, 7);
    case kFltUserInitials: return ImportUserField(im, text, 9);
    case kFltSection: return ImportPageNumberField(im, text, 1, 0);
    case kFltSectionPages: return ImportPageNumberField(im, text, 1, 1);
    case kFltNoteRef: return ImportNoteRefField(im, text);
    case kFltHyperlink:
        *handled = false;  // its stored result carries the link
        return ImportHyperlinkField(im, text, chp);
    default: *handled = false; return 0;
    }
}

void FieldBegin(WordImporter* im, uint32_t kind, uint32_t absoluteCp, uint32_t storyStart, const Chp* chp,
                bool described) {
    // Opens a field in a fixed order: read its text, settle its kind, note what the outer fields
    // suppress, push it, then convert it.
    std::vector<wchar_t> text;
    // Below the recorded levels the text is collected for the converter.
    const bool recorded = im->fields.depth + 1 <= uint32_t(kFieldLevels);
    if (recorded) CollectFieldText(im, absoluteCp, storyStart, chp, &text);
    else text.assign(1, 0);
    // A descriptor with kind 2 names no known field, and a begin without a descriptor has no kind
    // at all. Both are classified by the first word of the instruction.
    if (!described || kind == kFltUnknown) kind = uint32_t(ClassifyFieldKeyword(FirstWord(text.data()).c_str()));
    // The characters after the begin are the instruction, which stays out of the document until
    // the separator or the end sets the switch anew.
    im->skipFieldText = 1;
    // Asked before PushField, so the answer concerns the enclosing fields alone. Afterwards a
    // formula, for example, would find itself on the stack and suppress its own conversion.
    const bool suppressed = IsFieldKindOpen(im, kFltIf) || IsFieldKindOpen(im, kFltFormula) || IsFieldResultRebuilt(im);
    PushField(im, kind);
    if (!recorded) return;
    if (!described) {
        ImportUnmarkedField(im, chp, text.data());
        return;
    }
    // This test comes after the push, so a text form field finds itself here and gets no
    // converter. Its object comes from ImportFormFieldData.
    if (suppressed || IsFieldKindOpen(im, kFltFormText)) return;
    bool handled = false;
    const int appended = ConvertField(im, &kind, text.data(), absoluteCp, chp, &handled);
    // A rebuilt field whose converter gave nothing keeps its stored result
    // as text, so that no field vanishes.
    if (handled && !appended && RebuiltKind(kind) && kind != kFltIf) AppendFieldResult(im, text.data());
}

void FieldSeparator(WordImporter* im, const Chp* chp) {
    // Every open level counts, so the stored result of a plain field inside a rebuilt one is
    // hidden as well.
    im->skipFieldText = IsFieldResultRebuilt(im);
    const uint32_t kind = InnermostKind(im);
    if (kind == kFltFormText) {
        // From here on the level stands for the result part of the field. The new kind also counts
        // as rebuilt, so nested separators and ends keep the text hidden until this field closes.
        im->fields.kinds[im->fields.depth] = kFltFormTextResult;
        im->skipFieldText = 1;
    }
    // Embedded and linked objects take their flags and their fcPic from the run of the separator
    // character. Other kinds reset the pending object to -1, so an object noted earlier is not
    // picked up by this field's result.
    if (kind == kFltEmbed || kind == kFltLink)
        im->pendingObject = {0, (chp->byte1 >> 7) & 1, (chp->byte1 >> 3) & 1, chp->fcPic};
    else
        im->pendingObject = {0, 0, 0, -1};
}

void FieldEnd(WordImporter* im) {
    // Popped first, so that the switch set next reflects the enclosing fields and no longer the
    // one that just closed.
    PopField(im);
    im->skipFieldText = IsFieldResultRebuilt(im);
    im->pendingObject.ole2 = im->pendingObject.obj = 0;
    im->pendingObject.objectId = -1;
}

}  // namespace

// Looks through the recorded levels from the outermost inwards, the current field included once it
// is pushed. The scan ends at the first level of kind 0.
int IsFieldKindOpen(const WordImporter* im, uint32_t kind) {
    const WordFieldStack& s = im->fields;
    const uint32_t top = s.depth < uint32_t(kFieldLevels) ? s.depth : uint32_t(kFieldLevels);
    for (uint32_t i = 1; i <= top; ++i) {
        if (s.kinds[i] == kind) return 1;
        if (s.kinds[i] == 0) break;
    }
    return 0;
}

// One open field of a rebuilt kind is enough, at whatever recorded level it stands before a level
// of kind 0.
int IsFieldResultRebuilt(const WordImporter* im) {
    const WordFieldStack& s = im->fields;
    const uint32_t top = s.depth < uint32_t(kFieldLevels) ? s.depth : uint32_t(kFieldLevels);
    for (uint32_t i = 1; i <= top; ++i) {
        if (s.kinds[i] == 0) break;
        if (RebuiltKind(s.kinds[i])) return 1;
    }
    return 0;
}

// Takes cp relative to the start of the story, as the plex stores it, and adds the story's start
// where FieldBegin needs an absolute position. The descriptor in the plex decides what the
// character is, and its code counts only when the plex does not know the position.
void DispatchSpecialCharacter(WordImporter* im, uint16_t character, uint32_t cp, const Pap*, const Chp* chp,
                              int kind) {
    if (!im->fib) return;
    im->storyKind = kind;
    const uint32_t storyStart = im->fib->GetStoryStart(kind);
    const WordPlc* plc = FieldPlcOf(im, kind);
    FieldDescriptor fld;
    bool hasData = false;
    if (ReadFld(plc, cp, &fld, &hasData)) {
        if (!hasData) return;
        // The low five bits of the descriptor's first byte carry the mark: 0x13 begin, 0x14
        // separator, 0x15 end.
        switch (fld.ch & 0x1F) {
        case 0x13: FieldBegin(im, fld.byte1, storyStart + cp, storyStart, chp, true); return;
        case 0x14: FieldSeparator(im, chp); return;
        case 0x15: FieldEnd(im); return;
        default: im->skipFieldText = 0; return;
        }
    }
    // No descriptor: the character itself says what it is.
    const uint32_t innermost = InnermostKind(im);
    // Inside fields of kind 76 or 77 a closing brace is taken as the end of the field. In other
    // fields it stays an ordinary character.
    if (character == L'}' && (innermost == 76 || innermost == 77)) character = 0x15;
    switch (character) {
    case 0x13: FieldBegin(im, 0, storyStart + cp, storyStart, chp, false); break;
    case 0x14: im->skipFieldText = IsFieldResultRebuilt(im); break;
    case 0x15:
        PopField(im);
        im->skipFieldText = IsFieldResultRebuilt(im);
        break;
    default: break;
    }
}

// Form fields.

namespace {

// The name a form field takes: its own unless another took it first. The
// trailing number of the name raises its prefix's counter.
void NameFormField(WordImporter* im, InlineObject* object, const std::wstring& stored) {
    std::wstring name = stored.substr(0, kObjectNameUnits - 1);
    if (name.empty()) return;
    size_t digits = name.size();
    while (digits > 0 && iswdigit(name[digits - 1])) --digits;
    const std::wstring prefix = name.substr(0, digits);
    const int number = digits < name.size() ? _wtoi(name.c_str() + digits) : 0;
    if (!prefix.empty()) {
        // The counter is raised before the check for duplicates, so it covers the number even if
        // the name is then refused. "Text12" splits into "Text" and 12 and leaves the counter at
        // 12 or more.
        int& count = ObjectLabelCount(im, prefix, number);
        if (count < number) count = number;
    }
    // Names are compared without regard to case. If the name is taken, the object's name is left
    // as it was.
    for (const std::wstring& used : im->usedObjectNames)
        if (_wcsicmp(used.c_str(), name.c_str()) == 0) return;
    im->usedObjectNames.push_back(name);
    wcsncpy(object->name, name.c_str(), kObjectNameUnits - 1);
    object->name[kObjectNameUnits - 1] = 0;
}

// Registers the object and puts an escape item for it into the current text. It returns 0 if
// either step fails, and the object then still belongs to the caller.
int AppendObject(WordImporter* im, InlineObject* object) {
    const uint32_t handle = RegisterObjectHandle(im->document, object);
    if (!handle) return 0;
    object->anchorStory = im->currentTarget;
    // The 32-bit handle travels as two 16-bit units, low half first, between two escape marks:
    // 0x00012345 is stored as 0x2345, 0x0001.
    const uint16_t item[kObjectEscUnits] = {kEscObject, 0, uint16_t(handle), uint16_t(handle >> 16), kEscObject};
    if (!AppendImportText(im, item, kObjectEscUnits)) {
        // Without its item in the text nothing would refer to the handle, so it is given back.
        ReleaseObjectHandle(im->document, handle);
        return 0;
    }
    return 1;
}

// The result range of a text form field whose data character is at cp
// (absolute): from the character after it to after the end of the field.
bool FindFormTextRange(WordImporter* im, uint32_t cp, const Chp* chp, int iTypeTxt, uint32_t* first,
                       uint32_t* end) {
    CharacterReader reader{im, chp};
    const uint32_t storyStart = im->fib->GetStoryStart(im->storyKind);
    const uint32_t storyEnd = im->fib->GetStoryEnd(im->storyKind);
    // For these two types the range is taken backwards, from the field's begin up to and including
    // the data character, so the whole field instruction is covered.
    if (iTypeTxt == 3 || iTypeTxt == 4) {
        // A current date or time: back to the field's begin.
        for (uint32_t at = cp + 1; at + 1 > storyStart && at > 0; --at) {
            wchar_t c = 0;
            if (reader.Read(at, &c) && c == 0x13) {
                *first = at;
                *end = cp + 1;
                return true;
            }
            if (at == storyStart) break;
        }
        return false;
    }
    // Ends of nested fields are matched against their begins, and the first end met at level 0 is
    // the form field's own. With the data character at 50 and that end at 60, the range is 51 to
    // 61.
    int level = 0;
    for (uint32_t at = cp + 1; at < storyEnd; ++at) {
        wchar_t c = 0;
        if (!reader.Read(at, &c)) return false;
        if (c == 0x13) {
            ++level;
        } else if (c == 0x15) {
            if (level == 0) {
                *first = cp + 1;
                *end = at + 1;
                return true;
            }
            --level;
        }
    }
    return false;
}

}  // namespace

// Returns 1 when the character carries no form data, which is no error, and 0 when the data cannot
// be read or no object could be placed. cp is relative to the story's start.
int ImportFormFieldData(WordImporter* im, const Chp* chp, uint32_t cp, int kind) {
    if (!(chp->byte1 & 0x40) || chp->fcPic == -1) return 1;
    CompoundStream* data = im->dataStream;
    if (!data) return 0;
    const uint32_t size = data->GetSize();
    const uint32_t fc = uint32_t(chp->fcPic);
    if (size < 4 || fc >= size - 4) return 0;
    uint8_t head[6] = {};
    if (data->Seek(int32_t(fc), 0) != int32_t(fc) || data->Read(head, 6) != 6) return 0;
    const uint32_t lcb = uint32_t(head[0] | head[1] << 8 | head[2] << 16 | uint32_t(head[3]) << 24);
    const uint16_t cbHeader = uint16_t(head[4] | head[5] << 8);
    // The block has to hold its own header, lie wholly inside the stream and stay within 1 MiB.
    // The checks come before the allocation, so a damaged length cannot ask for a huge buffer, and
    // the subtraction of cbHeader further down cannot wrap.
    if (lcb < cbHeader || uint64_t(fc) + lcb > size || lcb > 0x100000) return 0;
    std::vector<uint8_t> block(lcb);
    if (data->Seek(int32_t(fc), 0) != int32_t(fc) || data->Read(block.data(), lcb) != lcb) return 0;
    FormFieldData ffd;
    ResetFormFieldData(&ffd);
    const uint32_t used = UnpackFormFieldData(&ffd, block.data() + cbHeader, lcb - cbHeader);
    if (!used || uint64_t(used) + cbHeader > lcb) {
        FreeFormFieldData(&ffd);
        return 0;
    }
    DropDownList list;
    ResetDropDownList(&list);
    // The entries of a drop-down follow directly after the form data in the same block, so they
    // start at cbHeader + used.
    if (ffd.Type() == 2 && used + cbHeader < lcb) UnpackDropDownList(&list, block.data() + cbHeader + used, lcb - cbHeader - used);

    Document* doc = im->document;
    // A stored result of 25 means that no choice was made, and the field's default wDef is used
    // for check boxes and drop-downs.
    const bool useDefault = ffd.Result() == 25;
    InlineObject* object = nullptr;
    int result = 0;
    im->storyKind = kind;
    const uint32_t absolute = im->fib->GetStoryStart(kind) + cp;
    switch (ffd.Type()) {
    case 0: {
        FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectInText, MakeFrameParaFormat(doc, im->currentParaFormat));
        if (!frame) break;
        object = frame;
        frame->verticalAlignment = 2;
        // The frame's size limits come from the section's text area.
        int32_t textWidth = 0, textHeight = 0;
        // Without a valid section both sizes stay 0, and the fixed limits below take over.
        if (im->sectionIndex >= 0 && im->sectionIndex < doc->sections.count) {
            const Section& sc = doc->sections.items[im->sectionIndex];
            textWidth = sc.pageWidth - sc.pageLeft - sc.marginLeft - sc.marginRight;
            textHeight = sc.pageHeight - sc.pageTop - sc.marginTop - sc.marginBottom;
        }
        frame->maxHeight = textHeight < 10 ? 189 : textHeight;
        frame->minHeight = frame->height = 10;
        frame->maxWidth = textWidth;
        // The frame starts 142 units wide, or as wide as the text area if that is narrower: an
        // area of 100 gives 100, an unknown one of 0 gives 142.
        frame->minWidth = frame->width = textWidth > 0 && textWidth < 142 ? textWidth : 142;
        frame->frameFlags |= 3;
        const int typeText = (ffd.flags >> 11) & 7;
        uint32_t first = 0, end = 0;
        if (FindFormTextRange(im, absolute, chp, typeText, &first, &end)) {
            const uint32_t storyStart = im->fib->GetStoryStart(kind);
            // The result text is not imported here. The range is queued relative to the story's
            // start for ImportFormFieldResults.
            im->formFieldRanges.push_back({frame->story, first - storyStart, end - storyStart, kind});
        }
        break;
    }
    case 1: {
        auto* box = static_cast<CheckBoxObject*>(NewInlineObject(doc, kObjectCheckBox, sizeof(CheckBoxObject), kObjectInText));
        if (!box) break;
        object = box;
        box->state = useDefault ? ffd.wDef : ffd.Result();
        box->charFormat = im->currentCharFormat;
        // An exact size (in half points) stands for the automatic one, the
        // size of the field's text.
        if ((ffd.flags & kFormFieldExactSize) && ffd.hps) box->boxSize = MulDivRound(ffd.hps, 1200, 144);
        break;
    }
    case 2: {
        auto* drop = static_cast<DropDownObject*>(NewInlineObject(doc, kObjectDropDown, sizeof(DropDownObject), kObjectInText));
        if (!drop) break;
        object = drop;
        drop->charFormat = im->currentCharFormat;
        // These pointers borrow the strings of list.entries, so the list may be freed only after
        // the entries have been set.
        std::vector<const wchar_t*> items;
        for (const std::wstring& e : list.entries) items.push_back(e.c_str());
        const wchar_t* none = L"";
        // A list that is empty or cannot be set is replaced by a single empty entry, which keeps
        // the selection of entry 0 below meaningful.
        if (items.empty() || !SetDropDownEntries(doc, drop, items.data(), int(items.size())))
            SetDropDownEntries(doc, drop, &none, 1);
        // The default entry when the field uses it, else the stored choice;
        // either out of the list selects the first.
        const int chosen = useDefault ? ffd.wDef : ffd.Result();
        drop->selected = chosen >= 0 && chosen < int(items.size()) ? chosen : 0;
        break;
    }
    default: break;
    }
    if (object) {
        // The name is settled before the object goes into the text, and only if the data holds
        // one.
        if (ffd.present[0]) NameFormField(im, object, ffd.strings[0]);
        result = AppendObject(im, object);
        if (!result) FreeInlineObject(doc, object);
    }
    FreeDropDownList(&list);
    FreeFormFieldData(&ffd);
    return result;
}

int ImportFormFieldResults(WordImporter* im) {
    std::vector<FormFieldRange> ranges;
    // The importer's list is emptied before the loop. Ranges queued while a result is being
    // imported then go into the new list and do not disturb this iteration.
    ranges.swap(im->formFieldRanges);
    const int savedKind = im->storyKind;
    im->formFieldPass = 1;
    for (const FormFieldRange& range : ranges) {
        // A range of one character holds nothing but the field's end, so an empty result is passed
        // over.
        if (!range.story || range.end <= range.first + 1) continue;
        // The separator and the result, without the field's end.
        ImportStoryRange(im, range.story, range.kind, range.first, range.end);
    }
    im->formFieldPass = 0;
    // ImportStoryRange works on the story kind of each range, so the caller's kind is put back at
    // the end.
    im->storyKind = savedKind;
    return 1;
}
