/*
 * Checks how paragraph and character formats are kept in the document's tables and how styles act
 * on them. The style tests copy entry 0, change a few fields, intern the result with a find-or-add
 * call and then add styles that refer to formats by index. A format also names its style by index,
 * so that index is worked out before the style exists. After a style is changed or deleted, the
 * expectations read the tables again by index to see which entries followed it and which kept
 * their own values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <memory>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "view/document_life.h"
#include "tests/support/owned_document.h"

namespace {

// The value initialisation leaves diffMask and the other members zero, so a nonzero mask seen
// later was worked out by the call that added the style. The copy has no length check, so the name
// must fit s.name together with its terminator.
ParagraphStyle MakeParaStyle(const wchar_t* name, int base, int format) {
    ParagraphStyle s{};
    std::wcscpy(s.name, name);
    s.baseStyle = int16_t(base);
    s.nextStyle = 0;
    s.paraFormat = int16_t(format);
    return s;
}

// Starting from entry 0 keeps every field but the indent and the style equal to the document's
// default. The result is an index into paraFormats. The style named here may be added later; the
// table entry only carries its number.
int AddFormatWithLeftIndent(Document* doc, int indent, int style) {
    ParaFormat f = doc->paraFormats.items[0];
    f.leftIndent = int16_t(indent);
    f.paraStyle = int16_t(style);
    return FindOrAddParaFormat(doc, &f, -1);
}
// The styles a new document starts with depend on the loaded language texts
// (heading styles are made only when their names are known).
int FirstFreeStyle(const Document* doc) { return int(doc->paraStyles.count); }
}  // namespace

TEST(ParaFormat, MergeLeavesOnlyDifferingAlignmentUnset) {
    DocPtr doc(NewDocument(nullptr, 0));
    ParaFormat a = doc->paraFormats.items[0];
    ParaFormat b = a;
    // Clearing the two low bits before setting 2 leaves the other flags alone, so a and b disagree
    // in nothing but this value.
    b.flags = uint16_t((b.flags & ~3) | 2);
    UnsetDifferingParaFormatFields(&a, &b);
    // A set mask bit means that the field is not set. Only the bit for the alignment is on, and
    // the fields on which a and b agree keep their values.
    EXPECT_EQ(b.mask, 0x0001);
    EXPECT_EQ(b.lineSpacing, 100);
    EXPECT_EQ(b.outlineLevel, a.outlineLevel);

    ParaFormat partial;
    InitParaFormat(&partial);
    // The copy covers the field block alone. Its 34 bytes then match a, while mask and
    // outlineLevel keep the values that InitParaFormat gave them.
    CopySetFields(ParaFormatFields(&a), ParaFormatFields(&partial), kParaFormatFieldCount);
    EXPECT_EQ(std::memcmp(ParaFormatFields(&a), ParaFormatFields(&partial), 34), 0);
    EXPECT_EQ(partial.mask, 0xFFFF);
    EXPECT_EQ(partial.outlineLevel, 255);
}

TEST(ParaFormat, NextTabStop) {
    DocPtr doc(NewDocument(nullptr, 0));
    // Stop positions count from the origin, and the results are absolute: with the origin at 100
    // this stop is found at 2100.
    TabStop stops[] = {{1, 3, 2000}};
    TabList none{0, 720, nullptr};
    TabList one{1, 720, stops};
    struct Case {
        const TabList* tabs;
        uint32_t compat;
        int x, origin, implicit, want, wantKind;
    } cases[] = {
        {&none, 0, 100, 100, -1, 820, 0},       // d = 0: the first default stop
        {&none, 0, 99, 100, -1, 100, 0},        // d = -1: the origin
        {&one, 0, 100, 100, -1, 2100, 1},       // the explicit stop with its kind
        {&one, 0, 100, 100, 500, 600, 0},       // hanging indent before the stop
        {&one, 0x200, 100, 100, 500, 820, 0},   // ignored with the compatibility flag
        {&one, 0, 2200, 100, -1, 2260, 0},      // past the stops: next multiple
        {&none, 0, 40000, 0, -1, 0x7FFF, 0},    // capped
    };
    // For x = 2200 the distance from the origin is 2100, past the stop at 2000; the next multiple
    // of 720 is 2160, which gives 2260. For x = 40000 the next multiple would be 40320, above the
    // cap of 0x7FFF.
    for (const Case& c : cases) {
        doc->compatibilityFlags = c.compat;
        // No row expects -1, so a call that leaves kind unwritten fails the check.
        int kind = -1, leader = -1;
        EXPECT_EQ(FindNextTabStop(doc.get(), c.tabs, c.x, c.origin, c.implicit, &kind, &leader), c.want) << c.x;
        EXPECT_EQ(kind, c.wantKind);
    }
    // A list without an interval takes the document's, and a document
    // without one has stops every half inch: a tab always moves on.
    doc->compatibilityFlags = 0;
    TabList unset{0, int16_t(kNotSet16), nullptr};
    TabList zero{0, 0, nullptr};
    int kind = -1, leader = -1;
    // Entry 0 of the tab table supplies the document's interval: 100 + 360 gives 460. With that
    // unset too, the half inch of 600 units gives 700.
    doc->tabLists.items[0].defaultDistance = 360;
    EXPECT_EQ(FindNextTabStop(doc.get(), &unset, 100, 100, -1, &kind, &leader), 460);
    doc->tabLists.items[0].defaultDistance = int16_t(kNotSet16);
    EXPECT_EQ(FindNextTabStop(doc.get(), &unset, 100, 100, -1, &kind, &leader), 700);
    EXPECT_EQ(FindNextTabStop(doc.get(), &zero, 100, 100, -1, &kind, &leader), 700);
}

TEST(ParagraphStyles, LookupIsExactAndFreedNamesAppend) {
    DocPtr doc(NewDocument(nullptr, 0));
    const int first = FirstFreeStyle(doc.get());
    ParagraphStyle heading = MakeParaStyle(L"Heading", 0, 0);
    const int i = AddParagraphStyle(doc.get(), &heading);
    ASSERT_EQ(i, first);
    EXPECT_EQ(FindParagraphStyle(doc.get(), L"Heading"), first);
    EXPECT_EQ(FindParagraphStyle(doc.get(), L"heading"), -1);
    EXPECT_EQ(AddParagraphStyle(doc.get(), &heading), first);  // same name: stored over
    // Deleting gives up the name but not the slot. The same name added again therefore lands at
    // first + 1, and the old index is not handed to another style.
    DeleteParagraphStyle(doc.get(), first);
    EXPECT_EQ(FindParagraphStyle(doc.get(), L"Heading"), -1);
    EXPECT_EQ(AddParagraphStyle(doc.get(), &heading), first + 1);
}

TEST(ParagraphStyles, LookupsFollowAGrowingTableAndOneReplacedWhole) {
    DocPtr doc(NewDocument(nullptr, 0));
    const int first = FirstFreeStyle(doc.get());
    wchar_t name[32];
    // Enough styles to make the table grow; each index must still follow the order of adding.
    for (int i = 0; i < 500; ++i) {
        std::swprintf(name, 32, L"Style %d", i);
        ParagraphStyle s = MakeParaStyle(name, 0, 0);
        ASSERT_EQ(AddParagraphStyle(doc.get(), &s), first + i);
    }
    for (int i : {0, 1, 255, 499}) {
        std::swprintf(name, 32, L"Style %d", i);
        EXPECT_EQ(FindParagraphStyle(doc.get(), name), first + i);
    }
    // One name differs in case only, the other is one past the last added, so neither may be
    // found.
    EXPECT_EQ(FindParagraphStyle(doc.get(), L"style 7"), -1);
    EXPECT_EQ(FindParagraphStyle(doc.get(), L"Style 500"), -1);
    // A table that comes whole (read from a file, undone) is looked up as it
    // is: its own names, not the ones before it.
    const int count = doc->paraStyles.count;
    auto* replaced = static_cast<ParagraphStyle*>(
        GrowDocumentTable(doc.get(), nullptr, 0, sizeof(ParagraphStyle), count, true));
    ASSERT_NE(nullptr, replaced);
    // The new block must hold at least count entries and lie apart from the current one, as memcpy
    // does not allow overlap.
    std::memcpy(static_cast<void*>(replaced), doc->paraStyles.items, size_t(count) * sizeof(ParagraphStyle));
    std::wcscpy(replaced[first + 3].name, L"Renamed");
    // Only the pointer changes while count stays as it was, so a lookup cannot tell from the count
    // that the names are different now.
    doc->paraStyles.items = replaced;
    EXPECT_EQ(FindParagraphStyle(doc.get(), L"Renamed"), first + 3);
    EXPECT_EQ(FindParagraphStyle(doc.get(), L"Style 3"), -1);
    EXPECT_EQ(FindParagraphStyle(doc.get(), L"Style 4"), first + 4);
}

TEST(ParagraphStyles, DeleteMovesUsersToTheBase) {
    DocPtr doc(NewDocument(nullptr, 0));
    // Both indexes are fixed beforehand because the formats below must carry them before the
    // styles are added.
    const int a1 = FirstFreeStyle(doc.get()), b1 = a1 + 1;
    ParagraphStyle a = MakeParaStyle(L"A", 0, AddFormatWithLeftIndent(doc.get(), 100, a1));
    ParagraphStyle b = MakeParaStyle(L"B", a1, AddFormatWithLeftIndent(doc.get(), 200, b1));
    b.nextStyle = int16_t(a1);
    ASSERT_EQ(AddParagraphStyle(doc.get(), &a), a1);
    ASSERT_EQ(AddParagraphStyle(doc.get(), &b), b1);
    // B's indent of 200 differs from the 100 of its base A, so adding B must set this bit;
    // MakeParaStyle left it clear.
    EXPECT_EQ(doc->paraStyles.items[b1].diffMask & kParaDiffLeftIndent, kParaDiffLeftIndent);
    DeleteParagraphStyle(doc.get(), a1);
    // B's base and next style both pointed at A and now hold 0, which is A's own base. The format
    // that A used stays in the table and is handed to style 0 as well.
    EXPECT_EQ(doc->paraStyles.items[b1].baseStyle, 0);
    EXPECT_EQ(doc->paraStyles.items[b1].nextStyle, 0);
    EXPECT_EQ(doc->paraFormats.items[doc->paraStyles.items[a1].paraFormat].paraStyle, 0);
}

TEST(ParagraphStyles, ChangeFlowsIntoDerivedStylesAndFormatsEvenWithLoopedBases) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    const int sa = FirstFreeStyle(d), sb = sa + 1, sc = sa + 2, sd = sa + 3;
    // A (root) <- B which defines its own right indent; a format of B
    // with its own first-line indent; C and D base on each other.
    ParaFormat fa = d->paraFormats.items[0];
    fa.leftIndent = 100;
    fa.paraStyle = int16_t(sa);
    // A style whose base is its own index is a root, so looking for inherited values stops there.
    ParagraphStyle a = MakeParaStyle(L"A", sa, FindOrAddParaFormat(d, &fa, -1));
    ASSERT_EQ(AddParagraphStyle(d, &a), sa);
    ParaFormat fb = fa;
    fb.rightIndent = 50;
    // Without the new style number this would still count as a format of A.
    fb.paraStyle = int16_t(sb);
    ParagraphStyle b = MakeParaStyle(L"B", sa, FindOrAddParaFormat(d, &fb, -1));
    ASSERT_EQ(AddParagraphStyle(d, &b), sb);
    ParaFormat user = fb;
    user.firstLineIndent = 30;
    // This stands for a paragraph's own format on top of style B. The index is kept because the
    // entry has to change in place.
    const int userIndex = FindOrAddParaFormat(d, &user, -1);
    // C names D as its base before D has been added, which is how the loop comes about.
    ParagraphStyle c = MakeParaStyle(L"C", sd, AddFormatWithLeftIndent(d, 7, sc));
    ParagraphStyle e = MakeParaStyle(L"D", sc, AddFormatWithLeftIndent(d, 8, sd));
    ASSERT_EQ(AddParagraphStyle(d, &c), sc);
    ASSERT_EQ(AddParagraphStyle(d, &e), sd);

    ParaFormat changed = fa;
    changed.leftIndent = 400;
    // B's left indent equalled A's old 100, so it counts as inherited and becomes 400. Its right
    // indent of 50 differed from A's and stays.
    ASSERT_EQ(PropagateParagraphStyleChange(d, sa, &changed), 1);
    const ParaFormat& nb = d->paraFormats.items[d->paraStyles.items[sb].paraFormat];
    EXPECT_EQ(nb.leftIndent, 400);
    EXPECT_EQ(nb.rightIndent, 50);
    // The same index is read again: paragraphs holding it get the new indent without being touched
    // themselves, and the first-line indent of 30 survives.
    const ParaFormat& nu = d->paraFormats.items[userIndex];
    EXPECT_EQ(nu.leftIndent, 400);
    EXPECT_EQ(nu.rightIndent, 50);
    EXPECT_EQ(nu.firstLineIndent, 30);

    ParaFormat forC = d->paraFormats.items[d->paraStyles.items[sc].paraFormat];
    forC.spaceAfter = 99;
    EXPECT_EQ(PropagateParagraphStyleChange(d, sc, &forC), 1);  // returns: the loop C <-> D ends
}

TEST(CharacterStyles, NamesWithSuffixAndPrefixesMatch) {
    DocPtr doc(NewDocument(nullptr, 0));
    CharacterStyle s{};
    std::wcscpy(s.name, L"Emphasis Strong");
    s.baseStyle = 1;
    ASSERT_EQ(FindOrAddCharStyle(doc.get(), &s), 1);
    // The bracketed suffix does not count, which leaves "Emphasis". Like "Emph" it is the
    // beginning of the stored name, and that is enough for a match, but the case must agree.
    EXPECT_EQ(FindCharStyle(doc.get(), L"Emphasis [x]"), 1);
    EXPECT_EQ(FindCharStyle(doc.get(), L"Emph"), 1);
    EXPECT_EQ(FindCharStyle(doc.get(), L"emphasis"), -1);
}

TEST(CharacterStyles, ChainThatLoopsEndsAtTheStyleThatPointsBack) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    // The two sizes differ so that the result tells which style it came from: 400 can only be
    // Two's.
    CharFormat big = d->charFormats.items[0];
    big.westernSize = 400;
    CharFormat small = d->charFormats.items[0];
    small.westernSize = 100;
    CharacterStyle s1{}, s2{};
    std::wcscpy(s1.name, L"One");
    std::wcscpy(s2.name, L"Two");
    s1.baseStyle = 2;  // One -> Two -> One
    s2.baseStyle = 1;
    s1.charFormat = int16_t(FindOrAddCharFormat(d, &small, -1));
    s2.charFormat = int16_t(FindOrAddCharFormat(d, &big, -1));
    s1.diffMask = 0;  // One defines nothing of its own
    ASSERT_EQ(FindOrAddCharStyle(d, &s1), 1);
    ASSERT_EQ(FindOrAddCharStyle(d, &s2), 2);
    CharFormat out;
    uint32_t mask = 0;
    // One has an empty diffMask and passes on to Two. Two's base is One, already visited, so the
    // walk ends there and all of Two's fields are taken, which fills the mask.
    ResolveCharStyleFormat(d, 0, 1, &out, &mask);
    EXPECT_EQ(out.westernSize, 400);  // Two acts as the root
    EXPECT_EQ(mask, 0xFFFFFFFFu);
    // Propagating along the loop ends as well.
    EXPECT_EQ(PropagateCharStyleChange(d, 1, &big), 1);
}

TEST(CharacterStyles, ChangeUpdatesInheritedFieldsOfUsersInPlace) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    CharFormat own = d->charFormats.items[0];
    // The formats name style 1 before it is added; that link is what makes them users of the
    // style.
    own.charStyle = 1;
    own.westernSize = 200;
    CharacterStyle s{};
    std::wcscpy(s.name, L"Big");
    s.baseStyle = 1;
    s.charFormat = int16_t(FindOrAddCharFormat(d, &own, -1));
    ASSERT_EQ(FindOrAddCharStyle(d, &s), 1);
    CharFormat inherits = own;
    inherits.textColour = 5;  // a user that keeps the style's size
    const int user = FindOrAddCharFormat(d, &inherits, -1);
    CharFormat overrides = own;
    overrides.westernSize = 300;
    const int other = FindOrAddCharFormat(d, &overrides, -1);

    CharFormat changed = own;
    changed.westernSize = 250;
    // Storing the style again under the same name keeps index 1 and starts the update. The user
    // whose size equalled the old 200 goes to 250, while the one with 300 counts as an override
    // and stays.
    s.charFormat = int16_t(FindOrAddCharFormat(d, &changed, -1));
    ASSERT_EQ(FindOrAddCharStyle(d, &s), 1);
    EXPECT_EQ(d->charFormats.items[user].westernSize, 250);
    EXPECT_EQ(d->charFormats.items[user].textColour, 5);
    EXPECT_EQ(d->charFormats.items[other].westernSize, 300);
    // The changed mark must be gone once the users have been updated.
    EXPECT_EQ(d->charStyles.items[1].flags & kStyleChanged, 0);
}

TEST(ParaFormat, MarkFormatTakesAnOverlay) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    Paragraph* p = d->body.first;
    CharFormat overlay;
    // All fields start as not set, so the overlay carries the size alone and the font must come
    // from the format beneath it.
    InitCharFormat(&overlay);
    overlay.westernSize = 300;
    ASSERT_EQ(SetParagraphCharFormat(d, p, &overlay), 1);
    const ParaFormat& pf = d->paraFormats.items[p->paraFormat];
    // Entry 0 is shared, so the paragraph has to move to another entry instead of having the
    // default changed under it.
    EXPECT_NE(p->paraFormat, 0);
    EXPECT_EQ(d->charFormats.items[pf.markFormat].westernSize, 300);
    EXPECT_EQ(d->charFormats.items[pf.markFormat].westernFont, d->charFormats.items[0].westernFont);
}
