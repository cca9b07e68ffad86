/*
 * Builds paragraphs from raw 16-bit units and links them into a story, with helpers that compose
 * the escape sequences found in such streams. MessageRecorder collects message ids in one vector
 * shared by the whole file, so recorders must not overlap: a second one clears the list, and the
 * first to end removes the hook.
 */
#include "tests/support/docmodel_fixtures.h"

#include <cstring>

#include "dialogs/message_box.h"
#include "docmodel/document.h"
#include "docmodel/story.h"

namespace {
std::vector<uint32_t> gMessages;
int RecordMessage(uint32_t id) {
    gMessages.push_back(id);
    return IDOK;
}
}  // namespace

Paragraph* AppendTestParagraph(Document* doc, Story* story, const std::vector<uint16_t>& units, int paraFormat) {
    Paragraph* para = NewParagraph(doc, 0, 1);
    if (!para) return nullptr;
    // The paragraph is not linked yet, so a failure frees it and leaves the story untouched.
    if (!ResizeParagraphText(para, int(units.size()))) {
        FreeParagraph(doc, para);
        return nullptr;
    }
    if (!units.empty()) std::memcpy(para->text, units.data(), units.size() * 2);
    para->text[units.size()] = 0;
    para->paraFormat = uint16_t(paraFormat);
    // Inserting before the sentinel keeps paragraphs in call order. When the story holds only the
    // sentinel, its prev is null and story->first must move to the new paragraph.
    Paragraph* sentinel = GetLastParagraph(story->first);
    para->prev = sentinel->prev;
    para->next = sentinel;
    if (sentinel->prev) sentinel->prev->next = para;
    else story->first = para;
    sentinel->prev = para;
    return para;
}

std::vector<uint16_t> Units(const wchar_t* text) {
    std::vector<uint16_t> out;
    for (; *text; ++text) out.push_back(uint16_t(*text));
    return out;
}

std::vector<uint16_t> Concat(std::initializer_list<std::vector<uint16_t>> parts) {
    std::vector<uint16_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<uint16_t> FormatEscape(int id, int value) { return {1, uint16_t(id), uint16_t(value), 1}; }

// The handle is split low word first: handle 0x00012345 with part 0 gives 2, 0, 0x2345, 1, 2.
std::vector<uint16_t> ObjectEscape(uint32_t handle, int part) {
    return {2, uint16_t(part), uint16_t(handle & 0xFFFF), uint16_t(handle >> 16), 2};
}

// The count stands at both ends and leaves out the six framing units: type 5 with payload 7, 8
// gives 3, 2, 5, 7, 8, 255, 2, 3.
std::vector<uint16_t> FieldEscape(int type, const std::vector<uint16_t>& payload) {
    const uint16_t n = uint16_t(payload.size());
    std::vector<uint16_t> out = {3, n, uint16_t(type)};
    out.insert(out.end(), payload.begin(), payload.end());
    out.insert(out.end(), {255, n, 3});
    return out;
}

MessageRecorder::MessageRecorder() {
    gMessages.clear();
    SetMessageHook(RecordMessage);
}
MessageRecorder::~MessageRecorder() { SetMessageHook(nullptr); }
const std::vector<uint32_t>& MessageRecorder::ids() const { return gMessages; }
