/*
 * Pairs text frames with numbered stories of the text-box plex and later fills the frames.
 * Drawings and inline boxes first register their frames through ListTextBoxStory, which keeps each
 * list in key order. ImportTextBoxTexts then runs over one list, reads the plex once and sends
 * each story's character range through ImportStoryRange into the frame's story. The lists live in
 * the importer, so listing has to come before that pass: a frame listed later gets no text from
 * it.
 */
#include "wordimport/word_text_boxes.h"

#include <algorithm>
#include <new>

#include "base/compound_stream.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "docmodel/view_notifications.h"
#include "services/language_file.h"
#include "services/language_ids.h"
#include "wordformat/word_fib_reader.h"
#include "wordformat/word_small_records.h"
#include "wordimport/word_importer.h"

namespace {

constexpr uint32_t kTextTextBoxes = TEXT_ID(17123);
constexpr int kStatusItem = 1;
// A story descriptor of the text-box plexes (FTXBXS).
constexpr int32_t kStoryDescriptorSize = 22;

std::vector<TextBoxStoryEntry>& ListOf(WordImporter* im, bool header) {
    return header ? im->textBoxStories.header : im->textBoxStories.main;
}

}  // namespace

void TextBoxStoryLists::Reset() {
    main.clear();
    header.clear();
    // Each plex is destroyed and built again at the same address, which gives it the state of a
    // new one.
    for (WordPlc* plc : {&drawingsMain, &drawingsHeader}) {
        plc->~WordPlc();
        new (plc) WordPlc;
    }
    drawingPlexesRead = 0;
    counted[0] = counted[1] = 0;
}

// A binary search finds the first key not below the new one, so the list is sorted after each
// insertion. With keys 1 and 3 listed, key 2 goes in before 3, while a second 3 changes nothing
// and still returns 1.
int ListTextBoxStory(WordImporter* im, bool header, const TextBoxStoryEntry& entry) {
    if (!entry.frame || entry.number <= 0) return 0;
    std::vector<TextBoxStoryEntry>& list = ListOf(im, header);
    auto at = std::lower_bound(list.begin(), list.end(), entry.key, [](TextBoxStoryEntry& e, int32_t key) {
        return CompareKeysAscending(TextBoxStoryKey(&e), &key) < 0;
    });
    if (at != list.end() && at->key == entry.key) return 1;
    list.insert(at, entry);
    return 1;
}

// Looks only at the last entry in key order. After boxes 1, 2 and 5, whose keys equal their
// numbers, the result is 6.
int NextTextBoxNumber(WordImporter* im, bool header) {
    const std::vector<TextBoxStoryEntry>& list = ListOf(im, header);
    return list.empty() ? 1 : list.back().number + 1;
}

int ReadTextBoxPlex(WordImporter* im, int kind, WordPlc* plc) {
    if (!im->fib || !im->tableStream) return 0;
    const int pair = kind == kWordStoryTextBoxes ? kFibPlcftxbxTxt : kFibPlcfHdrtxbxTxt;
    const uint32_t fc = im->fib->GetTableOffset(pair), lcb = im->fib->GetTableLength(pair);
    // The sum is made in 64 bits, so a large offset cannot wrap round and pass the size test.
    if (lcb < 4 || uint64_t(fc) + lcb > im->tableStream->GetSize()) return 0;
    // Word 97 and later keep a story descriptor after the positions; older
    // files may keep only the positions.
    const bool described = (lcb - 4) % (4 + kStoryDescriptorSize) == 0;
    // n stories take n + 1 positions of 4 bytes and n descriptors of 22. Two described stories
    // make 12 + 44 = 56 bytes, and 52 divides by 26. Twelve bytes leave 8, which does not, so they
    // are taken as bare positions, and only below version 8.
    if (!described && (im->version >= 8 || lcb % 4 != 0)) return 0;
    return plc->Read(fc, lcb, described ? kStoryDescriptorSize : 0, im->tableStream, 0);
}

namespace {

// Story n of the plex into the story's frame text; 1 when the plex has no
// such story or it is empty.
int ReadTextBoxStory(WordImporter* im, const WordPlc& plc, int n, Story* story, int kind) {
    if (!story || n <= 0 || n > plc.GetCount()) return 1;
    const uint32_t first = plc.GetPosition(n - 1), end = plc.GetPosition(n);
    if (end <= first) return 1;
    const int savedSubText = im->subText;
    // With subText set, the text walk leaves out main-text work such as note references. The
    // former value is put back because the caller may already be inside such text.
    im->subText = 1;
    const int result = ImportStoryRange(im, story, kind, first, end);
    im->subText = savedSubText;
    return result;
}

}  // namespace

int ImportTextBoxText(WordImporter* im, int n, Story* story, int kind) {
    WordPlc plc;
    if (!story || !ReadTextBoxPlex(im, kind, &plc)) return 1;
    return ReadTextBoxStory(im, plc, n, story, kind);
}

int ImportTextBoxTexts(WordImporter* im, int kind) {
    const std::vector<TextBoxStoryEntry>& list = ListOf(im, kind == kWordStoryHeaderTextBoxes);
    if (list.empty()) return 1;
    wchar_t text[256] = {};
    GetLanguageString(kTextTextBoxes, text, 256);
    GetViewNotifications().setItemTextOnStrips(kStatusItem, reinterpret_cast<intptr_t>(text), 1);
    WordPlc plc;
    int result = 1;
    if (ReadTextBoxPlex(im, kind, &plc)) {
        for (const TextBoxStoryEntry& entry : list) {
            // A frame that continues a chain shows its first frame's story.
            if (!entry.frame || entry.frame->previousFrame) continue;
            result = ReadTextBoxStory(im, plc, entry.number, entry.frame->story, kind);
            if (!result) break;
        }
    }
    // A failed story breaks out of the loop instead of returning, so the loading message is
    // cleared in that case too.
    GetViewNotifications().setItemTextOnStrips(kStatusItem, 0, 1);
    return result;
}

int MainTextBoxOfShape(WordImporter* im, int32_t spid) {
    WordPlc plc;
    // Bare positions carry no shape numbers, so there is nothing to search without full
    // descriptors.
    if (!ReadTextBoxPlex(im, kWordStoryTextBoxes, &plc) || plc.GetElementSize() < kStoryDescriptorSize) return 0;
    for (int32_t n = 1; n <= plc.GetCount(); ++n) {
        TextBoxStory story;
        // Descriptor n - 1 belongs to story n. One marked reusable is passed over even if its lid
        // matches.
        if (UnpackTextBoxStory(&story, plc.GetData(n - 1), uint32_t(plc.GetElementSize())) && !story.fReusable &&
            story.lid == spid)
            return int(n);
    }
    return 0;
}

int AppendInlineTextBox(WordImporter* im, int32_t width, int32_t height, int number) {
    Document* doc = im->document;
    const int32_t size[2] = {width > 0 ? width : 1, height > 0 ? height : 1};
    FrameObject* frame = CreateFrameObject(doc, size, kObjectInText, MakeFrameParaFormat(doc, im->currentParaFormat));
    if (!frame) return 0;
    // Equal minimum and maximum hold the frame to the given size.
    frame->frameWidth = frame->minWidth = frame->maxWidth = size[0];
    frame->frameHeight = frame->minHeight = frame->maxHeight = size[1];
    // A text box's usual inner margins: 0.1 in at the sides, 0.05 in above and below.
    const int16_t margins[4] = {120, 60, 120, 60};
    for (int i = 0; i < 4; ++i) frame->innerDistances[i] = margins[i];
    frame->anchorStory = im->currentTarget;
    if (!AppendObjectToText(im, frame)) return 0;
    TextBoxStoryEntry entry;
    entry.number = number;
    // Section and kind stay 0, so the key formula gives the number itself.
    entry.key = number;
    entry.frame = frame;
    return ListTextBoxStory(im, false, entry);
}
