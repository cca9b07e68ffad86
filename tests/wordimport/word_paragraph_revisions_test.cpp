// Tracked changes of imported Word paragraphs: an inserted or deleted
// paragraph mark, changed paragraph properties (each older state kept by a
// revision linked to the one before) and changed numbering (kept by a list
// style that shows the old numbering).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docstruct/revisions.h"
#include "view/document_life.h"
#include "tests/wordimport/word_test_support.h"
#include "wordformat/word_property_records.h"
#include "wordimport/word_importer.h"

namespace {

struct Converter {
    OwnedDocument doc{NewDocument(nullptr, 0)};
    WordImporter im;
    Converter() {
        im.document = doc.get();
        im.currentTarget = &doc->body;
    }
    const ParaFormat& Convert(Pap* pap, int charFormat = 0) {
        return doc->paraFormats.items[ConvertParagraphProperties(&im, pap, charFormat, 0, 1, 1, 0)];
    }
    const Revision* Kept(int index, int type) {
        const Revision* r = GetRevision(doc.get(), index);
        EXPECT_NE(nullptr, r);
        if (r) {
            EXPECT_EQ(type, r->type);
        }
        return r;
    }
};

Dttm On(uint8_t day) {
    Dttm d;
    d.yr = 110;  // 2010
    d.mon = 5;
    d.dom = day;
    d.hr = 9;
    return d;
}

}  // namespace

TEST(WordParagraphRevisions, MarksAndProperties) {
    Converter c;
    Document* doc = c.doc.get();
    {
        SCOPED_TRACE("an inserted mark: its insertion as a break revision");
        CharFormat mark = doc->charFormats.items[0];
        Pap pap;
        mark.insertionRevision = int16_t(MakeWordRevision(&c.im, kRevisionInsertedText, 0, On(1), -1));
        ASSERT_GT(mark.insertionRevision, 0);
        const int cf = FindOrAddCharFormat(doc, &mark, 0);
        const ParaFormat& f = c.Convert(&pap, cf);
        const Revision* r = c.Kept(f.breakInsertionRevision, kRevisionInsertedBreak);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(GetRevision(doc, mark.insertionRevision)->time, r->time);
        EXPECT_EQ(0, f.breakDeletionRevision);
    }
    {
        SCOPED_TRACE("changed properties without an older state: the format itself is kept");
        Pap pap;
        pap.jc = 1;
        pap.fPropRMark = 1;
        pap.dttmPropRMark = On(2);
        const ParaFormat& f = c.Convert(&pap);
        const Revision* r = c.Kept(f.formatRevision, kRevisionParaFormat);
        ASSERT_NE(nullptr, r);
        const int kept = GetKeptFormatIndex(r);
        ASSERT_GE(kept, 0);
        EXPECT_EQ(2, doc->paraFormats.items[kept].flags & 3);  // centred
        EXPECT_EQ(0, r->olderRevision);
    }
    {
        SCOPED_TRACE("two older states: two revisions, newest first");
        auto oldest = std::make_shared<Pap>();
        oldest->jc = 2;  // right
        oldest->fPropRMark = 1;
        oldest->dttmPropRMark = On(3);
        auto older = std::make_shared<Pap>();
        older->jc = 1;  // centred
        older->fPropRMark = 1;
        older->dttmPropRMark = On(4);
        older->papOld = oldest;
        Pap pap;  // left
        pap.fPropRMark = 1;
        pap.dttmPropRMark = On(5);
        pap.papOld = older;
        const ParaFormat& f = c.Convert(&pap);
        const Revision* newest = c.Kept(f.formatRevision, kRevisionParaFormat);
        ASSERT_NE(nullptr, newest);
        EXPECT_EQ(2, doc->paraFormats.items[GetKeptFormatIndex(newest)].flags & 3);
        const Revision* next = c.Kept(newest->olderRevision, kRevisionParaFormat);
        ASSERT_NE(nullptr, next);
        EXPECT_EQ(1, doc->paraFormats.items[GetKeptFormatIndex(next)].flags & 3);
        EXPECT_EQ(0, next->olderRevision);
        EXPECT_GT(newest->time, next->time);
    }
}

// Two paragraphs of one list level with changed numbering share the list
// style of the old numbering: the level's number format and label text
// from the revision mark.
TEST(WordParagraphRevisions, NumberingChanges) {
    Converter c;
    Document* doc = c.doc.get();
    NumberingDef def;
    std::memset(&def, 0, sizeof def);
    def.type = 10;
    def.numberStyle = 1;
    def.start = 1;
    const int defIndex = AddNumberingDef(doc, &def);
    ListStyle list;
    std::memset(&list, 0, sizeof list);
    wcscpy(list.name, L"Steps");
    for (ListLevel& level : list.levels) level.definition = int16_t(defIndex);
    const int listIndex = FindOrAddListStyle(doc, &list);
    ASSERT_GT(listIndex, 0);
    auto convert = [&](uint8_t day) {
        ParaFormat f = doc->paraFormats.items[0];
        f.listStyle = int16_t(listIndex);
        f.listLevel = 1;
        Pap pap;
        pap.numrm.fNumRM = 1;
        pap.numrm.dttmNumRM = On(day);
        pap.numrm.rgnfc[0] = 4;  // lower letters
        const uint16_t text[] = {3, '(', 0, ')'};
        std::memcpy(pap.numrm.xst, text, sizeof text);
        RecordNumberingRevision(&c.im, &pap, &f);
        return f;
    };
    const ParaFormat first = convert(6), second = convert(7);
    const Revision* r1 = c.Kept(first.formatRevision, kRevisionParaFormat);
    const Revision* r2 = c.Kept(second.formatRevision, kRevisionParaFormat);
    ASSERT_NE(nullptr, r1);
    ASSERT_NE(nullptr, r2);
    const int old = doc->paraFormats.items[GetKeptFormatIndex(r1)].listStyle;
    EXPECT_EQ(old, doc->paraFormats.items[GetKeptFormatIndex(r2)].listStyle);
    ASSERT_GT(old, 0);
    EXPECT_NE(listIndex, old);
    const ListLevel& level = doc->listStyles.items[old]->levels[0];
    ASSERT_EQ(3u, level.patternLength);
    EXPECT_EQ(L'(', level.pattern[0]);
    EXPECT_EQ(0, level.pattern[1]);
    EXPECT_EQ(3, doc->numberingDefs.items[level.definition].numberStyle);
    // The list itself keeps its numbering.
    EXPECT_EQ(1, doc->numberingDefs.items[doc->listStyles.items[listIndex]->levels[0].definition].numberStyle);
}
