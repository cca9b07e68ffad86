#include "tests/support/layout_fixtures.h"

#include <algorithm>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/tab_list.h"
#include "layout/area_finishing.h"
#include "layout/pagination.h"
#include "base/memory.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"

std::wstring LaidLine::Text() const {
    std::wstring out;
    for (const LaidRun& r : runs) out += r.text;
    return out;
}

int LaidLine::Left() const { return runs.empty() ? 0 : runs.front().run->x; }

int LaidLine::VisibleRight(Document* doc) const {
    if (runs.empty()) return 0;
    const LaidRun& last = runs.back();
    return TrimmedRunEnd(doc, last.para, last.run, 1, nullptr);
}

bool LaidLine::Hyphenated() const { return !runs.empty() && (runs.back().run->flags & 0x1000); }

LayoutFixture::LayoutFixture() : doc(NewDocument(nullptr, 0)), story(&doc->body) {
    // A new body holds one empty paragraph before its sentinel; the
    // fixture's paragraphs take its place.
    Paragraph* empty = story->first;
    story->first = empty->next;
    story->first->prev = nullptr;
    FreeParagraph(doc, empty);
}
LayoutFixture::~LayoutFixture() { FreeDocument(doc); }

int LayoutFixture::ParaFormatWith(int alignment, int lineSpacing, int hyphenation, int tabList) {
    ParaFormat f = doc->paraFormats.items[0];
    f.flags = uint16_t((f.flags & ~0x000F) | (alignment & 3) | (hyphenation & 0xC));
    f.lineSpacing = int16_t(lineSpacing);
    f.tabList = int16_t(tabList);
    return FindOrAddParaFormat(doc, &f, -1);
}

int LayoutFixture::CharFormatWithFont(const wchar_t* face, int size) {
    CharFormat f = doc->charFormats.items[0];
    f.westernFont = int16_t(FindOrAddFont(doc, face));
    f.westernSize = int16_t(size);
    return FindOrAddCharFormat(doc, &f, -1);
}

int LayoutFixture::TabListOf(std::initializer_list<std::pair<int, int>> stops) {
    TabList* list = CopyTabList(nullptr);
    for (auto [position, kind] : stops) {
        TabStop s{uint8_t(kind), 0, int16_t(position)};
        list = AddTabStop(list, &s, kTabKeepExisting);
    }
    const int index = FindOrAddTabList(doc, list);
    FreeMem(list);
    return index;
}

Paragraph* LayoutFixture::Add(const std::vector<uint16_t>& units, int paraFormat) {
    return AppendTestParagraph(doc, story, units, paraFormat);
}

int LayoutFixture::Layout(int width, int height) {
    const int16_t insets[4] = {0, 0, 0, 0};
    SetStoryAreaGeometry(story, 1, width, height, insets);
    const int result = LayoutWholeStory(doc, story, 0, 0);
    for (int i = 0; i < story->areaCount; ++i) FinishArea(story, i);
    return result;
}

std::vector<LaidLine> LayoutFixture::Lines() const {
    std::vector<LaidLine> lines;
    for (Paragraph* p = story->first; p && p->next; p = p->next) {  // the closing mark left out
        for (int i = 0; i < p->runCount; ++i) {
            const TextRun& r = p->runs[i];
            if ((r.flags & 0x0002) || lines.empty()) lines.emplace_back();
            std::wstring text;
            for (int k = 0; k < r.length && r.offset + k < p->length; ++k) {
                const uint16_t u = p->text[r.offset + k];
                text += u >= 32 ? wchar_t(u) : L'|';
            }
            lines.back().runs.push_back({p, &r, text});
        }
    }
    return lines;
}
