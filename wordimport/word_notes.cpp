// Footnotes and endnotes of a Word document: at each reference of the main
// text a note frame with its own story takes the note's text, and a note
// mark record refers to it; the note text starts with the mark record in
// place of its own reference character.
#include <cstring>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "wordformat/word_plex.h"
#include "wordformat/word_fib_reader.h"
#include "wordimport/word_importer.h"

namespace {

// What the main text walk holds while a note's text is read elsewhere.
struct HeldText {
    std::vector<uint16_t> text;
    int pendingAnchors = 0, inTable = 0, subText = 0, instructionsStart = 0, instructionsEnd = -1;
    int currentCharFormat = 0, currentParaFormat = 0;
    CharFormat formatBeforeInstructions{};
    std::vector<WordTableLevel> tables;
};

void Hold(WordImporter* im, HeldText* held) {
    held->text.assign(im->textBuffer, im->textBuffer + im->textLength);
    held->pendingAnchors = im->pendingAnchors;
    held->inTable = im->inTable;
    held->subText = im->subText;
    held->instructionsStart = im->instructionsStart;
    held->instructionsEnd = im->instructionsEnd;
    held->formatBeforeInstructions = im->formatBeforeInstructions;
    held->currentCharFormat = im->currentCharFormat;
    held->currentParaFormat = im->currentParaFormat;
    // The note's own tables use stacks of their own.
    held->tables.swap(im->tableStack);
    im->textLength = 0;
    if (im->textBuffer) im->textBuffer[0] = 0;
    im->pendingAnchors = im->inTable = 0;
    im->subText = 1;
    im->instructionsEnd = -1;
}

int Restore(WordImporter* im, HeldText* held) {
    for (WordTableLevel& level : im->tableStack) FreeRowPropertyArrays(&level);
    im->tableStack.swap(held->tables);
    im->textLength = 0;
    int ok = held->text.empty() || AppendImportText(im, held->text.data(), int(held->text.size()));
    im->pendingAnchors = held->pendingAnchors;
    im->inTable = held->inTable;
    im->subText = held->subText;
    im->instructionsStart = held->instructionsStart;
    im->instructionsEnd = held->instructionsEnd;
    im->formatBeforeInstructions = held->formatBeforeInstructions;
    im->currentCharFormat = held->currentCharFormat;
    im->currentParaFormat = held->currentParaFormat;
    return ok;
}

}  // namespace

int ImportNoteReference(WordImporter* im, uint32_t cp, int kind, const wchar_t* runText, uint32_t runLength) {
    const WordPlc* refs = kind == kWordStoryFootnotes ? &im->plcffndRef : kind == kWordStoryEndnotes ? &im->plcfendRef : nullptr;
    const WordPlc* texts = kind == kWordStoryFootnotes ? &im->plcffndTxt : &im->plcfendTxt;
    if (!refs || refs->GetCount() <= 0) return 0;
    const int32_t i = refs->FindIndex(cp);
    if (i < 0 || refs->GetPosition(i) != cp) return 0;
    const uint8_t* frd = refs->GetData(i);
    if (!frd || refs->GetElementSize() < 2) return 0;
    const bool automatic = (frd[0] | frd[1] << 8) != 0;
    // A custom mark is the reference's own text.
    std::wstring markText;
    if (!automatic)
        for (uint32_t k = 0; runText && k < runLength && markText.size() < size_t(kNoteMarkTextMax); ++k)
            if (runText[k] >= 32) markText += runText[k];
    Document* doc = im->document;
    FrameObject* frame = CreateFrameObject(doc, nullptr, kObjectNote | kObjectInText, MakeFrameParaFormat(doc, im->currentParaFormat));
    if (!frame) return 0;
    if (kind == kWordStoryEndnotes) frame->flags |= kNoteEndnote;
    uint16_t reference[kNoteMarkTextLength];
    std::vector<uint16_t> own(kNoteMarkTextLength);
    if (!BuildNoteMarkText(doc, reference, frame, markText.c_str(), 1) ||
        !BuildNoteMarkText(doc, own.data(), frame, markText.c_str(), 0)) {
        FreeInlineObject(doc, frame);
        return 0;
    }
    if (kind == kWordStoryFootnotes) ++im->footnoteCount;
    else ++im->endnoteCount;
    const uint32_t first = texts->GetCount() > i ? texts->GetPosition(i) : 0;
    const uint32_t end = texts->GetCount() > i ? texts->GetPosition(i + 1) : 0;
    if (end <= first) return 1;  // an empty note adds no reference
    if (!AppendImportText(im, reference, kNoteMarkTextLength)) return 0;
    HeldText held;
    Hold(im, &held);
    const int savedActive = im->noteTextActive;
    std::vector<uint16_t> savedMark;
    savedMark.swap(im->noteMark);
    im->noteMark = own;
    im->noteTextActive = automatic ? 1 : 0;
    ImportStoryRange(im, frame->story, kind, first, end);
    im->noteTextActive = savedActive;
    im->noteMark.swap(savedMark);
    return Restore(im, &held);
}
