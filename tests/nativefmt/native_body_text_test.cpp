// Body text written in every stored form and read back unit for unit;
// damaged paragraphs refused or repaired.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "nativefmt/load_dispatch.h"
#include "nativefmt/native_body_text.h"
#include "services/locale_defaults.h"
#include "base/file_layer.h"
#include "nativefmt/native_reader.h"
#include "view/document_life.h"
#include "tests/support/native_writer.h"
#include "tests/support/owned_document.h"
#include "tests/support/test_paths.h"

namespace {


// Paragraphs described as NativeParagraph are encoded by NativeBodyText for a version and byte
// order, wrapped into a file by BuildNativeFile, and loaded through LoadDocumentByType; the
// resulting paragraph list is then compared unit by unit. The fixture's Load does all of this and
// can take ready-made body bytes instead, which is how damage gets in. One test calls
// WidenAnsiText directly, and others change the repair options or the read-on-demand switch, which
// hold beyond a single document and must be put back.
std::vector<uint32_t> gMessages;
void RecordMessage(uint32_t id, const wchar_t*) { gMessages.push_back(id); }

// Leaves the terminator out, so the pieces can be joined with operator+ into one paragraph.
std::vector<uint16_t> Units(const wchar_t* text) { return std::vector<uint16_t>(text, text + wcslen(text)); }

std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class NativeBody : public ::testing::Test {
protected:
    void SetUp() override {
        gMessages.clear();
        SetLoadMessageHook(RecordMessage);
        // Starts without any repair, so that damaged bodies are refused and fields stay fields
        // unless a test asks otherwise.
        SetRepairOptions(0);
    }
    void TearDown() override {
        SetLoadMessageHook(nullptr);
        SetRepairOptions(-1);
    }

    // A file holding one 16-bit setting and the body text.
    int32_t Load(const std::vector<NativeParagraph>& paragraphs, int version, bool swapped, bool compact, bool table,
                 DocPtr* doc, const std::string* bodyOverride = nullptr) {
        NativeFileSpec recipe;
        // Version 315 is stored as major 3, minor 15.
        recipe.major = uint16_t(version / 100);
        recipe.minor = uint16_t(version % 100);
        recipe.swapped = swapped;
        recipe.records.push_back({17, 2, NativeBytes(swapped).U16(1).Bytes()});
        // Where the body starts in the file: 12 + 10 + 16 + 2 = 40. The 16 is 8 bytes for each of
        // the two records, the last 2 the payload of the setting. A further record here must be
        // added to the sum, or the body is encoded for the wrong place.
        uint32_t at = 12 + 10 + 8 * 2 + 2;
        // With an override the paragraphs, compact and table arguments have no effect on the file.
        std::string body = bodyOverride ? *bodyOverride : NativeBodyText(paragraphs, version, swapped, compact, table, at);
        recipe.records.push_back({4, 0, body});
        std::string bytes = BuildNativeFile(recipe);
        std::wstring path = scratch.File(L"body.qld");
        HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        WriteFile(f, bytes.data(), DWORD(bytes.size()), &put, nullptr);
        CloseHandle(f);
        doc->reset(NewDocument(nullptr, 0));
        wchar_t buffer[261];
        wcscpy(buffer, path.c_str());
        // The final 1 loads the file as a copy; the on-demand test calls the dispatch itself with
        // 0.
        return LoadDocumentByType(doc->get(), buffer, 0, 1);
    }

    ScratchFolder scratch;
};

// One paragraph with text, an instruction, a field and two runs, then two empty ones that differ
// in storeEmptyAsFfff but must both come back with length 0.
std::vector<NativeParagraph> SampleParagraphs() {
    NativeParagraph a;
    a.paraFormat = 2;
    a.pageFormat = 1;
    a.section = 0;
    a.flags2 = 0x0040;
    // "Hello", a format instruction, "w\xF6rld", a text field "ab".
    a.text = Units(L"Hello") + std::vector<uint16_t>{1, 5, 0x1234, 1} + Units(L"w\x00F6rld") +
             std::vector<uint16_t>{3, 2, 15, 'a', 'b', 255, 2, 3};
    // Values in the order ExpectSame lists them. Within a run all 14 differ, so two exchanged
    // fields show up. The second run starts at 11, where the first (offset 0, length 11) ends.
    a.runs = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 11, 12, 13}, {14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 11, 8, 24, 25}};
    NativeParagraph b;
    b.storeEmptyAsFfff = true;
    b.paraFormat = 3;
    b.runs = {{0}};
    NativeParagraph end;
    end.runs = {{0}};
    return {a, b, end};
}

// Walks the linked paragraphs in step with the expected ones.
void ExpectSame(const Document* doc, const std::vector<NativeParagraph>& expected) {
    const Paragraph* p = doc->body.first;
    for (size_t i = 0; i < expected.size(); ++i, p = p->next) {
        SCOPED_TRACE(testing::Message() << "paragraph " << i);
        // A failed ASSERT leaves only this helper, before p is used; the calling test goes on.
        ASSERT_NE(p, nullptr);
        const NativeParagraph& e = expected[i];
        EXPECT_EQ(std::vector<uint16_t>(p->text, p->text + p->length), e.text);
        // The text has a zero unit behind it that length does not count.
        EXPECT_EQ(p->text[p->length], 0);
        EXPECT_EQ(p->paraFormat, e.paraFormat);
        EXPECT_EQ(p->pageFormat, e.pageFormat);
        EXPECT_EQ(p->section, e.section);
        EXPECT_EQ(p->order, i);
        ASSERT_EQ(p->runCount, e.runs.size());
        for (size_t r = 0; r < e.runs.size(); ++r) {
            std::vector<uint16_t> run(e.runs[r]);
            // Short descriptions are filled up with zeros: {0} stands for a run of 14 zeros.
            run.resize(14, 0);
            const TextRun& t = p->runs[r];
            // The casts compare the bits of signed fields with the unsigned units that were
            // written.
            std::vector<uint16_t> got = {t.areaColumn, uint16_t(t.x), uint16_t(t.y), uint16_t(t.baseline),
                                         uint16_t(t.textHeight), uint16_t(t.width), uint16_t(t.leftBound),
                                         uint16_t(t.rightBound), t.charFormat, t.flags, t.offset, t.length,
                                         uint16_t(t.lineTop), uint16_t(t.lineHeight)};
            EXPECT_EQ(got, run);
        }
    }
    // Catches a surplus paragraph at the end of the list.
    EXPECT_EQ(p, nullptr);
}

TEST_F(NativeBody, EveryStoredFormReadsBackWhatWasWritten) {
    const struct {
        int version;
        bool compact;
        bool table;
    } forms[] = {{200, false, false}, {282, false, true}, {309, false, false}, {311, false, true},
                 {314, false, false}, {315, false, true}, {318, false, false}, {319, false, true},
                 {319, true, false}};
    std::vector<NativeParagraph> paragraphs = SampleParagraphs();
    for (auto form : forms) {
        // Nine forms in both byte orders make 18 loads. The unit 0x1234 in the sample would come
        // back as 0x3412 if its bytes were taken in the wrong order.
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(testing::Message() << form.version << (form.compact ? " compact" : "")
                                            << (form.table ? " with table" : "") << (swapped ? " swapped" : ""));
            gMessages.clear();
            DocPtr doc;
            ASSERT_EQ(Load(paragraphs, form.version, swapped, form.compact, form.table, &doc), 1);
            EXPECT_TRUE(gMessages.empty());
            ExpectSame(doc.get(), paragraphs);
        }
    }
}

TEST_F(NativeBody, DamagedBodiesAreRefused) {
    std::vector<NativeParagraph> paragraphs = SampleParagraphs();
    // Encoded for offset 40, the place where Load puts the body. The first paragraph begins at
    // byte 16 of it, and each case below damages a copy.
    std::string good = NativeBodyText(paragraphs, 315, false, false, false, 40);
    struct Case {
        const char* what;
        std::string body;
    };
    std::vector<Case> cases;
    {
        std::string b = good;
        b[0] = char(0xFF);  // 255 paragraphs, three stored
        cases.push_back({"paragraph count beyond the file", b});
    }
    {
        std::string b = good;
        // Low byte first, the length becomes 0x7FF0 = 32752, for a text of 22 units.
        b[16 + 2] = char(0xF0);  // first text length 0x00F0 + ...
        b[16 + 3] = char(0x7F);
        cases.push_back({"text longer than the file", b});
    }
    {
        std::string b = good;
        // 65535 runs instead of two.
        b[16 + 4] = char(0xFF);  // 0xFF.. runs
        b[16 + 5] = char(0xFF);
        cases.push_back({"run count beyond the file", b});
    }
    {
        std::string b = good;
        // With 0x7F as its top byte the offset lies beyond 2 billion, yet stays positive as a
        // signed number, so a test for negative values would not catch it.
        b[10] = char(0xF0);  // offset table far past the end
        b[13] = char(0x7F);
        cases.push_back({"offset table past the end", b});
    }
    {
        // Keeps the 16 bytes ahead of the first paragraph and only 4 of its own.
        std::string b = good.substr(0, 20);
        cases.push_back({"cut inside the first paragraph", b});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gMessages.clear();
        DocPtr doc;
        EXPECT_EQ(Load({}, 315, false, false, false, &doc, &c.body), 0);
        // All five end with the same message, given once.
        EXPECT_EQ(gMessages, std::vector<uint32_t>{kTextNativeShortRead});
    }
}

TEST_F(NativeBody, EightBitFieldRecordsAreWidenedOrDropped) {
    // A 3.14 paragraph "x", a text field of 2 bytes, "y": the field's tail
    // one byte early loses the field and keeps the text around it.
    const uint8_t good[] = {'x', 3, 2, 0, 15, 'a', 'b', 255, 0, 0, 3, 'y'};
    const uint8_t shortTail[] = {'x', 3, 2, 0, 15, 'a', 255, 0, 0, 3, 'y'};  // payload 1 byte
    const uint8_t lost[] = {'x', 3, 2, 0, 15, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'y'};
    uint16_t out[32];
    int32_t n = WidenAnsiText(good, sizeof good, out, 32, 314, false);
    // Twelve bytes become ten units, as each two-byte length turns into one. The tail's stored
    // length is 0, but the result has 2 there, the length from the head.
    EXPECT_EQ(std::vector<uint16_t>(out, out + n), (std::vector<uint16_t>{'x', 3, 2, 15, 'a', 'b', 255, 2, 3, 'y'}));
    n = WidenAnsiText(shortTail, sizeof shortTail, out, 32, 314, false);
    // The field states 2 bytes and has 1. It is dropped whole, while the "y" behind it stays.
    EXPECT_EQ(std::vector<uint16_t>(out, out + n), (std::vector<uint16_t>{'x', 'y'}));
    n = WidenAnsiText(lost, sizeof lost, out, 32, 314, false);
    // No end mark stands where the length of 2 puts it or one byte before, so everything from the
    // field on is lost, "y" included.
    EXPECT_EQ(std::vector<uint16_t>(out, out + n), (std::vector<uint16_t>{'x'}));
    // Counting and writing agree, and a small buffer is never overrun.
    EXPECT_EQ(WidenAnsiText(good, sizeof good, nullptr, 0, 314, false), 10);
    // Three units hold "x" but not the eight of the field behind it.
    EXPECT_LE(WidenAnsiText(good, sizeof good, out, 3, 314, false), 3);
}

TEST_F(NativeBody, RepairOptionsTurnFieldsIntoTextAndDumpParagraphs) {
    std::vector<NativeParagraph> paragraphs = SampleParagraphs();
    SetRepairOptions(kRepairFieldsAsText | kRepairDumpText);
    wchar_t saved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved);
    // The dump goes to the current directory, so that is moved to the scratch folder for the load
    // and put back after it.
    SetCurrentDirectoryW(scratch.Path().c_str());
    DocPtr doc;
    ASSERT_EQ(Load(paragraphs, 315, false, false, false, &doc), 1);
    SetCurrentDirectoryW(saved);
    const Paragraph* p = doc->body.first;
    // The replacement is 5 characters and 3 spaces, the 8 units the field took (3, 2, 15, a, b,
    // 255, 2, 3). The text keeps its 22 units, so run offsets still fit.
    std::vector<uint16_t> expected = Units(L"Hello") + std::vector<uint16_t>{1, 5, 0x1234, 1} + Units(L"w\x00F6rld") +
                                     Units(L"<Fld>   ");
    EXPECT_EQ(std::vector<uint16_t>(p->text, p->text + p->length), expected);

    HANDLE f = CreateFileW(scratch.File(L"retten.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    wchar_t buffer[128] = {};
    DWORD got = 0;
    // Two bytes less than the buffer, which leaves the last unit zero.
    ReadFile(f, buffer, sizeof buffer - 2, &got, nullptr);
    CloseHandle(f);
    // Ten letters, eight for the field and the line end make 20 units. Unlike the document, the
    // dump leaves the format instruction out.
    EXPECT_EQ(std::wstring(buffer, got / 2).substr(0, 20), L"Hellow\x00F6rld<Fld 98>\r\n");
}

}  // namespace

namespace {

TEST_F(NativeBody, EscapesOfFilesBefore317TakeTheirCurrentForm) {
    // An old language instruction (code 7, Italian), a note mark with an
    // old object reference, a field one unit short of its stated length,
    // and an old calculation field.
    std::vector<uint16_t> calc(361 + 6, 0);
    // A field with stated length n takes n + 6 units: mark, length and type in front, 255, length
    // and mark behind. Here that is 361 + 6.
    calc[0] = 3;
    calc[1] = 361;
    calc[2] = 7;
    calc[3] = 9;  // unit 0 of the payload stays
    const wchar_t* expression = L"1.5+x.y";
    // The expression starts at payload unit 1. The letters at 257 and 309 below serve as markers
    // that show how far each part moves.
    for (int i = 0; expression[i]; ++i) calc[size_t(4 + i)] = uint16_t(expression[i]);
    calc[3 + 257] = L'A';
    calc[3 + 309] = L'B';
    calc[3 + 361] = 255;
    calc[4 + 361] = 361;
    calc[5 + 361] = 3;
    NativeParagraph p;
    p.text = std::vector<uint16_t>{1, 22, 7, 1} + std::vector<uint16_t>{3, 4, 10, 0, 0x1111, 0x2222, 0, 255, 4, 3} +
             std::vector<uint16_t>{3, 4, 15, 'a', 'b', 'c', 255, 4, 3, 'q'} + calc + Units(L"z");
    // The two sides of the limit: 316 is converted, 317 must come back as stored.
    for (int version : {316, 317}) {
        SCOPED_TRACE(version);
        DocPtr doc;
        ASSERT_EQ(Load({p}, version, false, false, false, &doc), 1);
        const Paragraph* got = doc->body.first;
        ASSERT_NE(got, nullptr);
        const uint16_t* t = got->text;
        if (version >= 317) {
            EXPECT_EQ(t[1], 22);
            EXPECT_EQ(got->length, p.text.size());
            continue;
        }
        EXPECT_EQ(t[1], 26);
        // Code 7 has become 0x0410, the Windows language identifier for Italian.
        EXPECT_EQ(t[2], 0x0410);
        EXPECT_EQ(t[8], 0);  // the note mark's old reference is gone
        EXPECT_EQ(t[9], 0);
        // The short field: its length says 3 in head and tail.
        EXPECT_EQ(t[15], 3);
        EXPECT_EQ(t[21], 3);
        EXPECT_EQ(t[22], 3);
        EXPECT_EQ(t[23], L'q');
        const uint16_t* c = t + 24;
        // The payload grows from 361 to 477. The expression and "A" move by 16 units (1 to 17, 257
        // to 273), "B" by 66 (309 to 375) and the end by 116.
        ASSERT_EQ(c[1], 477);
        EXPECT_EQ(c[2], 8);
        EXPECT_EQ(c[3], 9);
        EXPECT_EQ(c[4], 240);
        // Taken from the settings in force, so the check holds whatever separator the machine
        // uses.
        wchar_t sep = gLocaleSettings.decimalSeparator;
        EXPECT_EQ(c[3 + 17], L'1');
        EXPECT_EQ(c[3 + 18], sep);
        EXPECT_EQ(c[3 + 22], L'.');  // not before a digit
        EXPECT_EQ(c[3 + 273], L'A');
        EXPECT_EQ(c[3 + 375], L'B');
        EXPECT_EQ(c[3 + 477], 255);
        EXPECT_EQ(c[4 + 477], 477);
        EXPECT_EQ(c[5 + 477], 3);
        EXPECT_EQ(c[6 + 477], L'z');
        // Only the calculation field changes the length of the paragraph.
        EXPECT_EQ(got->length, p.text.size() + 116);
    }
}

}  // namespace

namespace {

TEST_F(NativeBody, BodyOfAReadOnlyFileReadOnDemand) {
    std::vector<NativeParagraph> paragraphs(5);
    for (size_t i = 0; i < paragraphs.size(); ++i) paragraphs[i].text = {uint16_t(L'a' + i)};
    DocPtr doc;
    // This load is here for the file it writes, with an offset table; the document is replaced
    // below.
    ASSERT_EQ(Load(paragraphs, 315, false, false, true, &doc), 1);
    std::wstring path = scratch.File(L"body.qld");
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
    SetNativeReadOnDemand(true);
    doc.reset(NewDocument(nullptr, 0));
    wchar_t buffer[261];
    wcscpy(buffer, path.c_str());
    ASSERT_EQ(LoadDocumentByType(doc.get(), buffer, 0, 0), 1);
    // Off again before the stepping, which therefore depends on what the document itself
    // remembers.
    SetNativeReadOnDemand(false);
    ASSERT_NE(doc->openFile, nullptr);
    EXPECT_EQ(doc->loadOnDemand, 1);
    // The stored count is known at once, though only two paragraphs are in the list so far.
    EXPECT_EQ(doc->storedParagraphCount, 5);
    Paragraph* p = doc->body.first;
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->next, nullptr);
    EXPECT_EQ(p->next->next, nullptr);  // two read
    // The paragraph stepping of the story reads the rest from the file.
    std::wstring got;
    // Following q->next alone would end after "b"; GetNextParagraph fetches the others.
    for (Paragraph* q = p; q; q = GetNextParagraph(&doc->body, q)) got += wchar_t(q->text[0]);
    EXPECT_EQ(got, L"abcde");
    EXPECT_EQ(doc->loadOnDemand, 0);
    // The document closes the file it kept open when it goes.
    doc.reset();
    // Windows does not delete a file marked read-only, so the mark must go before the scratch
    // folder is cleared.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Share mode 0 fails while any other handle to the file is open, so success proves that the
    // document closed its own.
    HANDLE alone = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(alone, INVALID_HANDLE_VALUE);
    if (alone != INVALID_HANDLE_VALUE) CloseHandle(alone);
}

TEST_F(NativeBody, OldBodiesGetTheirClosingParagraphAndCopiesTheirLoadingTime) {
    NativeParagraph p;
    p.text = Units(L"old");
    DocPtr doc;
    // Version 199 body with one paragraph; an empty one must be added behind it.
    ASSERT_EQ(Load({p}, 199, false, false, false, &doc), 1);
    const Paragraph* first = doc->body.first;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->next->length, 0);
    EXPECT_EQ(first->next->next, nullptr);
    // A date field showing a document time (byte 14 below 6), in a copy.
    NativeParagraph date;
    date.text = {3, 8, 2, 1, 0, 0x1111, 0x2222, 3, L'x', L'y', L'z', 255, 8, 3};
    // Load replaces the document, so "first" must not be used from here on.
    ASSERT_EQ(Load({date}, 315, false, false, false, &doc), 1);  // loaded as a copy
    const uint16_t* t = doc->body.first->text;
    // The time is held low half first; the stored 0x22221111 has given way to the document's
    // creation time.
    EXPECT_EQ(uint32_t(t[5]) | (uint32_t(t[6]) << 16), uint32_t(doc->creationTime));
    EXPECT_EQ(t[8], L'x');  // before the shown text at 8 + unit 3
    EXPECT_EQ(t[9], 0);
    EXPECT_EQ(t[10], 0);
}

}  // namespace
