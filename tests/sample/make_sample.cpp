// Writes the sample document that the run command opens when it is given
// no file: a native document of a few pages of text, written with the
// test-only native writer and read back once to be sure it loads.
//   make_sample OUTPUT.qld
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/text_frames.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/native_writer.h"

namespace {

constexpr int kVersion = 315;
// Looks of the sample's paragraphs: body text, title, chapter headings.
enum class Look { kBody, kTitle, kHeading };

std::vector<uint16_t> Units(const std::wstring& text) { return std::vector<uint16_t>(text.begin(), text.end()); }

// A paragraph of one run; titles and headings open with the format
// instructions of their weight and size (in document units).
NativeParagraph Paragraph(const std::wstring& text, Look look = Look::kBody) {
    NativeParagraph p;
    if (look != Look::kBody) {
        uint16_t instructions[8];
        uint16_t* at = WriteFormatInstruction(8, 7, instructions);  // bold
        at = WriteFormatInstruction(2, (look == Look::kTitle ? 20 : 14) * 1200 / 72, at);
        p.text.assign(instructions, at);
    }
    const std::vector<uint16_t> units = Units(text);
    p.text.insert(p.text.end(), units.begin(), units.end());
    // One run over the whole paragraph; the layout places it anew.
    p.runs = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint16_t(p.text.size()), 0, 0}};
    return p;
}

// A table of the formats the viewer reads: three columns, a heading row.
std::string FormatTable() {
    static const wchar_t* kCells[4][3] = {{L"Format", L"Extension", L"Read"},
                                          {L"Own documents", L".qld", L"all versions"},
                                          {L"Word documents", L".doc", L"Word 6 to 2003"},
                                          {L"Rich text", L".rtf", L"text, tables, pictures"}};
    constexpr int kColumns = 3, kRows = 4, kColumnWidth = 2400;
    static TableCell cells[kRows][kColumns];
    static TableRow rows[kRows];
    std::vector<std::string> contents;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            TableCell& cell = cells[r][c];
            memset(&cell, 0, sizeof cell);
            cell.flags = kCellHoldsStory;
            cell.preferredWidth = kColumnWidth;
            cell.x = int16_t(c * kColumnWidth);
            cell.width = kColumnWidth;
            cell.margins[0] = cell.margins[2] = 60;
            cell.link = -1;
            NativeParagraph text = Paragraph(kCells[r][c], r == 0 ? Look::kHeading : Look::kBody);
            NativeParagraph end;
            end.runs = {{0}};
            contents.push_back(NativeBodyText({text, end}, kVersion, false, false, false, 0));
        }
        memset(&rows[r], 0, sizeof rows[r]);
        rows[r].cells = cells[r];
        rows[r].cellCount = kColumns;
    }
    Table table;
    memset(&table, 0, sizeof table);
    table.rowCount = kRows;
    table.rows = rows;
    table.optionBits = 0x1;  // the first row is the heading row
    table.referenceWidth = table.totalWidth = kColumns * kColumnWidth;
    TableObject object;
    memset(static_cast<void*>(&object), 0, sizeof object);
    object.type = kObjectTable;
    object.flags = kObjectInText;
    object.width = kColumns * kColumnWidth;
    object.height = kRows * 300;
    NativeObjectParts parts;
    parts.table = NativeTable(&table, kVersion, false, contents);
    return NativeObjectRecord(&object, kVersion, false, parts);
}

std::vector<NativeParagraph> SampleText() {
    static const wchar_t* kChapters[] = {L"Welcome to Quillora Viewer", L"Opening documents", L"Reading on screen",
                                         L"Printing"};
    static const wchar_t* kSentences[] = {
        L"This sample document was written when the program was built, so that the viewer has something to show "
        L"when it is started without a file.",
        L"Documents open from the File menu, from the command line, by dropping files on the window or when "
        L"another program asks for them.",
        L"Each document gets a window of its own; the Window menu arranges them and lists them all.",
        L"The viewer reads its own documents, Word documents, RTF and plain text files."};
    std::vector<NativeParagraph> paragraphs;
    paragraphs.push_back(Paragraph(L"Quillora Viewer: a sample document", Look::kTitle));
    for (int chapter = 0; chapter < 4; ++chapter) {
        paragraphs.push_back(Paragraph(std::to_wstring(chapter + 1) + L". " + kChapters[chapter], Look::kHeading));
        for (int i = 0; i < 14; ++i) {
            std::wstring text;
            for (int s = 0; s < 4; ++s) text += std::wstring(kSentences[(i + s + chapter) % 4]) + L" ";
            paragraphs.push_back(Paragraph(text));
            if (chapter == 1 && i == 1) {
                // The table of formats, in a paragraph of its own.
                NativeParagraph table;
                table.flags = kParaObject;
                table.text = {2, 0, 0, 0, 2};
                table.objects = {FormatTable()};
                table.runs = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0}};
                paragraphs.push_back(table);
            }
        }
    }
    NativeParagraph end;
    end.runs = {{0}};
    paragraphs.push_back(end);
    return paragraphs;
}

// The section with a header and a footer frame, one line each.
std::string SampleSections() {
    Document* model = NewDocument(nullptr, 0);
    if (!model) return {};
    Section section = model->sections.items[0];
    FreeDocument(model);
    section.frameSets = nullptr;
    section.frameSetCount = 0;
    section.objectLayer = nullptr;
    // Each frame stands its distance from the page's edge (a header's top
    // distance from the top, a footer's bottom distance from the bottom),
    // inside the margin.
    auto frame = [](uint16_t kind, int distance, const wchar_t* text) {
        FrameObject f;
        memset(static_cast<void*>(&f), 0, sizeof f);
        f.type = kObjectFrame;
        f.flags = kind;
        f.x = 1440;
        f.width = 9360;
        f.height = 300;
        f.wrapDistances[kind == kObjectHeaderFrame ? 1 : 3] = int16_t(distance);
        NativeParagraph line;
        line.text.assign(text, text + wcslen(text));
        line.runs = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint16_t(line.text.size()), 0, 0}};
        NativeParagraph end;
        end.runs = {{0}};
        NativeObjectParts parts;
        parts.story = NativeBodyText({line, end}, kVersion, false, false, false, 0);
        return NativeObjectRecord(&f, kVersion, false, parts);
    };
    NativeFrameSet set{{}, {}, 0, 0, true, true, 0};
    return NativeSections({{&section, {set}}}, kVersion, false) +
           frame(kObjectHeaderFrame, 472, L"Quillora Viewer \x2014 the sample document") +
           frame(kObjectFooterFrame, 472, L"Written when the program was built");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fwprintf(stderr, L"usage: make_sample OUTPUT.qld\n");
        return 2;
    }
    NativeFileSpec recipe;
    recipe.major = uint16_t(kVersion / 100);
    recipe.minor = uint16_t(kVersion % 100);
    recipe.records.push_back({17, 2, NativeBytes(false).U16(1).Bytes()});
    const std::string sections = SampleSections();
    if (sections.empty()) return 1;
    recipe.records.push_back({10, 1, sections});
    // Header, document block, the directory of three records, record 17,
    // the sections.
    const uint32_t at = 12 + 10 + 8 * 3 + 2 + uint32_t(sections.size());
    recipe.records.push_back({4, 0, NativeBodyText(SampleText(), kVersion, false, false, false, at)});
    const std::string bytes = BuildNativeFile(recipe);
    HANDLE file = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD put = 0;
    const bool written = WriteFile(file, bytes.data(), DWORD(bytes.size()), &put, nullptr) && put == bytes.size();
    CloseHandle(file);
    if (!written) return 1;
    Document* doc = NewDocument(nullptr, 0);
    wchar_t path[261];
    wcsncpy(path, argv[1], 260);
    path[260] = 0;
    wchar_t full[261];
    if (!GetFullPathNameW(argv[1], 261, full, nullptr)) return 1;
    wcscpy(path, full);
    const int result = doc ? LoadDocumentByType(doc, path, 0, 1) : 0;
    FreeDocument(doc);
    if (result != 1) fwprintf(stderr, L"make_sample: the sample does not load (%d)\n", result);
    return result == 1 ? 0 : 1;
}
