// pagedump <input file> <output folder> <dpi>: loads a document through the
// load dispatch, lays it out to the end, paints every page as printed into
// a memory bitmap at the dpi and writes page-0001.png ... and pages.txt
// (per page "=== page N", the text of each laid-out line of the body, then
// the header's, footer's and notes' lines marked "[header] ", "[footer] "
// and "[note] "). Test tooling:
// built with the tests, never shipped.
//
// Exit codes: 0 done (the page count is printed), 1 bad arguments or an
// output folder that cannot be written, 2 a file that cannot be read.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "shell/header_footer_sets.h"
#include "shell/painting_resources.h"
#include "graphics/device_context.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "layout/paint_flags.h"
#include "layout/paint_lines.h"
#include "layout/paint_pages.h"
#include "layout/pagination.h"
#include "nativefmt/load_dispatch.h"
#include "shell/services/application_record.h"
#include "shell/document_heaps.h"
#include "shell/services/language_file.h"
#include "shell/services/language_table.h"
#include "tests/support/png_writer.h"
#include "view/view_cursor.h"

namespace {

constexpr int kMinDpi = 24;
constexpr int kMaxDpi = 600;
constexpr int64_t kMaxPagePixels = 64LL * 1024 * 1024;

uint32_t gLoadMessage = 0;
void RecordLoadMessage(uint32_t id, const wchar_t*) {
    if (!gLoadMessage) gLoadMessage = id;
}

std::string Utf8(const std::wstring& w) {
    if (w.empty()) return std::string();
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), out.data(), n, nullptr, nullptr);
    return out;
}

void Fail(const wchar_t* file, const wchar_t* why) { fwprintf(stderr, L"pagedump: %ls: %ls\n", file, why); }

// The text of a laid-out run as shown: an object as U+FFFC, a tab as a
// tab, no end marks.
std::wstring RunText(const Paragraph* p, const TextRun& r) {
    std::wstring out;
    if (r.flags & kRunFlagObject) return std::wstring(1, wchar_t(0xFFFC));
    for (int i = 0; i < r.length && r.offset + i < p->length; ++i) {
        const uint16_t u = p->text[r.offset + i];
        if (u >= 32 || u == 9) out += wchar_t(u);
    }
    if ((r.flags & kRunFlagParaMark) == kRunFlagTab) out += L'\t';
    return out;
}

struct LineCollector {
    std::vector<std::wstring> lines;
    bool open = false;
};

bool CollectLine(Paragraph* p, int i, void* user) {
    auto* c = static_cast<LineCollector*>(user);
    const TextRun& r = p->runs[i];
    if ((r.flags & kRunFlagLineStart) || !c->open) {
        c->lines.emplace_back();
        c->open = true;
    }
    c->lines.back() += RunText(p, r);
    return true;
}

// The lines of area `area` of a frame's story, each marked with `mark`.
void CollectFrameLines(InlineObject* frame, int area, const char* mark, std::string* block) {
    Story* story = frame && frame->type == kObjectFrame ? static_cast<FrameObject*>(frame)->story : nullptr;
    if (!story || area < 0 || area >= story->areaCount || !story->areas[area].firstParagraph) return;
    LineCollector lines;
    WalkAreaRuns(story, area, CollectLine, &lines);
    for (const std::wstring& line : lines.lines) *block += std::string(mark) + Utf8(line) + "\n";
}

// The language file and the dictionary are looked for beside the tool.
void UseProgramFolder() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder = self;
    folder = folder.substr(0, folder.find_last_of(L"\\/") + 1);
    ApplicationRecord& app = App();
    wcsncpy(app.programFolder, folder.c_str(), 260);
    wcsncpy(app.installFolder, folder.c_str(), 260);
    wcsncpy(app.programBaseName, L"qlv", 260);
    app.interfaceLanguage = 1033;
    ReadLanguageTableFrom((folder + L"qlv-language-table.cfn").c_str());
}

int Run(int argc, wchar_t** argv) {
    if (argc != 4) {
        fwprintf(stderr, L"usage: pagedump <input file> <output folder> <dpi>\n");
        return 1;
    }
    const wchar_t* input = argv[1];
    const std::wstring folder = argv[2];
    wchar_t* end = nullptr;
    const long dpi = wcstol(argv[3], &end, 10);
    if (!end || *end || dpi < kMinDpi || dpi > kMaxDpi) {
        fwprintf(stderr, L"pagedump: the dpi must be a number from %d to %d\n", kMinDpi, kMaxDpi);
        return 1;
    }
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring textPath = folder + L"\\pages.txt";
    FILE* text = _wfopen(textPath.c_str(), L"wb");
    if (!text) {
        Fail(folder.c_str(), L"the output folder cannot be written");
        return 1;
    }
    const DWORD attributes = GetFileAttributesW(input);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        fclose(text);
        Fail(input, L"the file is missing");
        return 2;
    }
    UseProgramFolder();
    if (!LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId))
        fwprintf(stderr, L"pagedump: the language file beside the program could not be loaded\n");
    SetLoadMessageHook(RecordLoadMessage);
    Document* doc = NewDocument(nullptr, 0);
    if (!doc) {
        fclose(text);
        Fail(input, L"no memory for a document");
        return 2;
    }
    wchar_t path[261] = {};
    wcsncpy(path, input, 260);
    for (wchar_t* c = path; *c; ++c)
        if (*c == L'/') *c = L'\\';
    const int32_t loaded = LoadDocumentByType(doc, path, kTypeNative, 0);
    if (!loaded) {
        fclose(text);
        wchar_t message[512] = {};
        if (gLoadMessage) GetLanguageString(gLoadMessage, message, 512);
        // The readers' own message, with the file's name in place of %s.
        std::wstring shown = message;
        for (size_t at = shown.find(L"%s"); at != std::wstring::npos; at = shown.find(L"%s", at + wcslen(input)))
            shown.replace(at, 2, input);
        const bool unknownFormat = gLoadMessage == TEXT_ID(16030) || gLoadMessage == TEXT_ID(16028);
        std::wstring why = unknownFormat ? L"a format this build does not read yet" : L"the file is damaged or cannot be read";
        if (!shown.empty()) why += L" (" + shown + L")";
        else if (gLoadMessage) why += L" (message " + std::to_wstring(gLoadMessage) + L")";
        Fail(input, why.c_str());
        return 2;
    }
    // The document's own pagination, to the last page.
    RestartLayoutAtPage(doc, 0, 1);
    RelayoutToPage(doc, 0x7FFF, 1);
    if (doc->pageCount > doc->body.areaCount) doc->pageCount = doc->body.areaCount;
    View* view = NewView(doc);
    view->windowless = 1;
    int written = 0;
    for (int page = 0; view && page < doc->pageCount; ++page) {
        const StoryArea& area = doc->body.areas[page];
        int32_t pageDpi = int32_t(dpi);
        int64_t w = int64_t(area.width) * pageDpi / 1200, h = int64_t(area.height) * pageDpi / 1200;
        while (w * h > kMaxPagePixels && pageDpi > 1) {
            pageDpi /= 2;
            w = int64_t(area.width) * pageDpi / 1200;
            h = int64_t(area.height) * pageDpi / 1200;
        }
        if (w < 1) w = 1;
        if (h < 1) h = 1;
        DeviceContext* dc = CreateMemoryDeviceContext(nullptr, int32_t(w), int32_t(h));
        if (dc) {
            RECT all = {0, 0, int32_t(w), int32_t(h)};
            FillRect(GetDCHandle(dc), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            SetLogicalScale(dc, 1200, 1200, nullptr);
            SetDeviceScale(dc, pageDpi, pageDpi, nullptr);
            SetDCTextAlign(dc, TA_BASELINE);
            SetDCBackColour(dc, COLORREF(-1));
            dc->kind = kDCPrinterLike;  // the memory context stands for the printer
            DrawPageForPrinting(view, dc, page, GetPageDrawFlags(view, dc, 0), 0);
            dc->kind = kDCMemory;
            wchar_t name[32];
            swprintf(name, 32, L"\\page-%04d.png", page + 1);
            if (SaveBitmapAsPng(GetDCHandle(dc), int(w), int(h), folder + name)) ++written;
            ReleaseMemoryDeviceContext(dc);
        }
        std::string block = "=== page " + std::to_string(page + 1) + "\n";
        LineCollector lines;
        WalkAreaRuns(&doc->body, page, CollectLine, &lines);
        for (const std::wstring& line : lines.lines) block += Utf8(line) + "\n";
        if (HeaderFooterSet* set = GetPageHeaderFooterSet(doc, page, 2)) {
            CollectFrameLines(set->header, 0, "[header] ", &block);
            CollectFrameLines(set->footer, 0, "[footer] ", &block);
        }
        for (int i = 0, n = PlacedNoteCount(doc); i < n; ++i) {
            InlineObject* note = PlacedNoteAt(doc, i);
            if (note && note->placementPage == page) CollectFrameLines(note, 0, "[note] ", &block);
        }
        fwrite(block.data(), 1, block.size(), text);
    }
    fclose(text);
    const int pages = doc->pageCount;
    FreeView(view);
    SetLoadMessageHook(nullptr);
    FreeDocument(doc);
    if (written != pages) {
        Fail(folder.c_str(), L"a page picture could not be written");
        return 1;
    }
    wprintf(L"%d\n", pages);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return Run(argc, argv); }
