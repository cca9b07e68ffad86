// pagedump [--text] <input file> <output folder> <dpi>: loads a document
// through the load dispatch, lays it out to the end, paints every page as
// printed into a memory bitmap at the dpi and writes page-0001.png ... (not
// with --text) and pages.txt: per page "=== page N", then the page's text
// as a reader sees it, line by line from the top: everything the page shows
// in writing (numbering labels, field results, note references, table
// cells left to right, frames and text boxes where they stand), taken from
// what painting writes; lines of the header, the footer and the notes are
// marked "[header] ", "[footer] " and "[note] ". Test tooling: built with
// the tests, never shipped.
//
// Exit codes: 0 done (the page count is printed), 1 bad arguments or an
// output folder that cannot be written, 2 a file that cannot be read.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "base/memory.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/border_format.h"
#include "docmodel/text_frames.h"
#include "docmodel/char_format.h"
#include "docmodel/font_table.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/note.h"
#include "docstruct/object_walk.h"
#include "docmodel/drawing_model_hooks.h"
#include "docstruct/table.h"
#include "docstruct/header_footer_sets.h"
#include "drawing/drawing_model_install.h"
#include "graphics/painting_resources.h"
#include "graphics/pattern_tables.h"
#include "graphics/colours.h"
#include "graphics/device_context.h"
#include "layout/vertical_pages.h"
#include "graphics/fonts.h"
#include "graphics/pens_brushes.h"
#include "graphics/printer_devices.h"
#include "layout/paint_flags.h"
#include "layout/paint_lines.h"
#include "layout/page_areas.h"
#include "layout/paint_pages.h"
#include "layout/pagination.h"
#include "nativefmt/load_dispatch.h"
#include "services/application_record.h"
#include "view/document_life.h"
#include "shell/document_load.h"
#include "services/language_file.h"
#include "services/language_table.h"
#include "tests/support/png_writer.h"
#include "shell/builtin_readers.h"
#include "shell/default_page.h"
#include "view/view_refresh.h"
#include "shell/drawing_host_registration.h"
#include "view/view_cursor.h"
#include "view/view_notifications_install.h"

namespace {

constexpr int kMinDpi = 24;
constexpr int kMaxDpi = 600;
constexpr int64_t kMaxPagePixels = 64LL * 1024 * 1024;
constexpr int kTextDpi = 600;  // the text pass's resolution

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

// A piece of text as painting wrote it, in device units of the text pass.
struct TextPiece {
    std::wstring text;
    RECT box;
    const char* mark;
};

// Pieces within a rectangle (page units) carry its mark.
struct MarkedRect {
    RECT box;
    const char* mark;
};

// The mapping that records of pictures played into the page set (their
// coordinates are their own logical ones): window and viewport origins and
// extents, kept across saved states.
struct RecordMapping {
    int mode = MM_TEXT;
    POINT windowOrg{0, 0}, viewportOrg{0, 0};
    SIZE windowExt{1, 1}, viewportExt{1, 1};
    XFORM world{1, 0, 0, 1, 0, 0};  // played enhanced metafiles place their records with it
    LONG fontTurn = 0;              // the selected font's escapement

    POINT World(LONG x, LONG y) const {
        return {LONG(std::lround(x * world.eM11 + y * world.eM21 + world.eDx)),
                LONG(std::lround(x * world.eM12 + y * world.eM22 + world.eDy))};
    }

    LONG X(LONG x) const {
        const LONG d = x - windowOrg.x;
        return viewportOrg.x + (Scaled() ? LONG(int64_t(d) * viewportExt.cx / windowExt.cx) : d);
    }
    LONG Y(LONG y) const {
        const LONG d = y - windowOrg.y;
        return viewportOrg.y + (Scaled() ? LONG(int64_t(d) * viewportExt.cy / windowExt.cy) : d);
    }
    bool Scaled() const { return (mode == MM_ANISOTROPIC || mode == MM_ISOTROPIC) && windowExt.cx && windowExt.cy; }
};

struct TextCapture {
    std::vector<TextPiece> pieces;
    // A vertical page: text in a font turned a quarter runs down the page
    // (the recording's bounds lie across as for unturned text).
    bool turnedPage = false;
    std::vector<std::pair<DWORD, LONG>> fontTurns;  // handle, escapement
    RecordMapping mapping;
    std::vector<RecordMapping> saved;
};

// Follows the mapping records; false for every other record.
bool FollowMapping(TextCapture* capture, const ENHMETARECORD* record) {
    RecordMapping& m = capture->mapping;
    const DWORD* p = record->dParm;
    const bool two = record->nSize >= 16;
    switch (record->iType) {
        case EMR_SETMAPMODE: if (record->nSize >= 12) m.mode = int(p[0]); return true;
        case EMR_SETWINDOWORGEX: if (two) m.windowOrg = {LONG(p[0]), LONG(p[1])}; return true;
        case EMR_SETVIEWPORTORGEX: if (two) m.viewportOrg = {LONG(p[0]), LONG(p[1])}; return true;
        case EMR_SETWINDOWEXTEX: if (two) m.windowExt = {LONG(p[0]), LONG(p[1])}; return true;
        case EMR_SETVIEWPORTEXTEX: if (two) m.viewportExt = {LONG(p[0]), LONG(p[1])}; return true;
        case EMR_SETWORLDTRANSFORM:
            if (record->nSize >= 8 + sizeof(XFORM)) std::memcpy(&m.world, p, sizeof(XFORM));
            return true;
        case EMR_MODIFYWORLDTRANSFORM:
            if (record->nSize >= 12 + sizeof(XFORM)) {
                XFORM given;
                std::memcpy(&given, p, sizeof(XFORM));
                const DWORD how = p[sizeof(XFORM) / 4];
                XFORM out = m.world;
                if (how == MWT_IDENTITY) out = {1, 0, 0, 1, 0, 0};
                else if (how == MWT_LEFTMULTIPLY) CombineTransform(&out, &given, &m.world);
                else if (how == MWT_RIGHTMULTIPLY) CombineTransform(&out, &m.world, &given);
                else if (how == 4) out = given;  // set
                m.world = out;
            }
            return true;
        case EMR_SAVEDC: capture->saved.push_back(m); return true;
        case EMR_RESTOREDC: {
            // Relative: -1 is the state saved last.
            const LONG back = record->nSize >= 12 ? LONG(p[0]) : -1;
            if (back < 0 && size_t(-back) <= capture->saved.size()) {
                m = capture->saved[capture->saved.size() - size_t(-back)];
                capture->saved.resize(capture->saved.size() - size_t(-back));
            }
            return true;
        }
        default: return false;
    }
}

int CALLBACK CaptureRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM user) {
    auto* capture = reinterpret_cast<TextCapture*>(user);
    if (FollowMapping(capture, record)) return 1;
    if (record->iType == EMR_EXTCREATEFONTINDIRECTW && record->nSize >= 12 + sizeof(LOGFONTW)) {
        LOGFONTW lf;
        std::memcpy(&lf, &record->dParm[1], sizeof lf);
        capture->fontTurns.push_back({record->dParm[0], lf.lfEscapement});
        return 1;
    }
    if (record->iType == EMR_SELECTOBJECT && record->nSize >= 12) {
        for (auto it = capture->fontTurns.rbegin(); it != capture->fontTurns.rend(); ++it)
            if (it->first == record->dParm[0]) {
                capture->mapping.fontTurn = it->second;
                break;
            }
        return 1;
    }
    if (record->iType != EMR_EXTTEXTOUTW || record->nSize < sizeof(EMREXTTEXTOUTW)) return 1;
    const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
    const DWORD n = t->emrtext.nChars, at = t->emrtext.offString;
    if (!n || at > record->nSize || n > (record->nSize - at) / sizeof(wchar_t)) return 1;
    if (t->emrtext.fOptions & ETO_GLYPH_INDEX) return 1;
    const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const uint8_t*>(record) + at);
    TextPiece piece;
    for (DWORD i = 0; i < n; ++i) {
        wchar_t c = chars[i];
        // A symbol font's private codes stand for the character they draw.
        if (c >= 0xF020 && c <= 0xF0FF) c = c == 0xF0B7 || c == 0xF0A7 || c == 0xF06C || c == 0xF0D8 ? L'\x2022' : wchar_t(c - 0xF000);
        piece.text += c < 32 ? L' ' : c;
    }
    const RecordMapping& m = capture->mapping;
    // The recording keeps a played picture's text in the picture's own
    // units, bounds and reference point alike: both go through its mapping.
    const POINT a = m.World(t->rclBounds.left, t->rclBounds.top), b = m.World(t->rclBounds.right, t->rclBounds.bottom);
    piece.box = {m.X(std::min(a.x, b.x)), m.Y(std::min(a.y, b.y)), m.X(std::max(a.x, b.x)), m.Y(std::max(a.y, b.y))};
    if (piece.box.right < piece.box.left || piece.box.bottom < piece.box.top) return 1;  // nothing shown
    // Across, the text reaches from its reference point by its advances:
    // the bounds may take in a clip rectangle wider than the text.
    const DWORD dx = t->emrtext.offDx;
    const LONG x = t->emrtext.ptlReference.x;
    if (capture->turnedPage && capture->mapping.fontTurn == 2700 && dx && dx <= record->nSize &&
        n <= (record->nSize - dx) / sizeof(INT)) {
        const auto* advances = reinterpret_cast<const INT*>(reinterpret_cast<const uint8_t*>(record) + dx);
        const LONG y = t->emrtext.ptlReference.y;
        LONG length = 0;
        for (DWORD i = 0; i < n; ++i) length += advances[i];
        // The ascent stands to the right of the baseline, the descent left.
        const POINT a = m.World(x - (t->rclBounds.bottom - y), y), b = m.World(x + (y - t->rclBounds.top), y + length);
        piece.box = {m.X(std::min(a.x, b.x)), m.Y(std::min(a.y, b.y)), m.X(std::max(a.x, b.x)), m.Y(std::max(a.y, b.y))};
    } else if (dx && dx <= record->nSize && n <= (record->nSize - dx) / sizeof(INT) && x >= t->rclBounds.left &&
        x <= t->rclBounds.right) {
        const auto* advances = reinterpret_cast<const INT*>(reinterpret_cast<const uint8_t*>(record) + dx);
        LONG right = x;
        for (DWORD i = 0; i < n; ++i) right += advances[i];
        piece.box.left = m.X(m.World(x, t->rclBounds.top).x);
        piece.box.right = std::max(piece.box.left, m.X(m.World(right, t->rclBounds.top).x));
    }
    piece.mark = "";
    capture->pieces.push_back(piece);
    return 1;
}

// The page's text pieces in lines from the top: pieces whose middles lie
// within one another's height stand on one line, left to right, with a
// blank where a gap shows.
std::vector<std::pair<std::string, std::wstring>> PageLines(std::vector<TextPiece> pieces) {
    std::sort(pieces.begin(), pieces.end(), [](const TextPiece& a, const TextPiece& b) {
        return a.box.top + a.box.bottom < b.box.top + b.box.bottom;
    });
    struct Line {
        std::vector<TextPiece> pieces;
        LONG top, bottom;
    };
    std::vector<Line> lines;
    for (const TextPiece& p : pieces) {
        const LONG middle = (p.box.top + p.box.bottom) / 2;
        Line* on = nullptr;
        for (auto it = lines.rbegin(); it != lines.rend() && it - lines.rbegin() < 4; ++it) {
            const LONG lineMiddle = (it->top + it->bottom) / 2;
            if ((middle >= it->top && middle <= it->bottom) || (lineMiddle >= p.box.top && lineMiddle <= p.box.bottom)) {
                if (std::string(it->pieces[0].mark) != p.mark) continue;
                on = &*it;
                break;
            }
        }
        if (!on) {
            lines.push_back({{}, p.box.top, p.box.bottom});
            on = &lines.back();
        }
        on->pieces.push_back(p);
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.top + a.bottom < b.top + b.bottom; });
    std::vector<std::pair<std::string, std::wstring>> out;
    for (Line& line : lines) {
        std::stable_sort(line.pieces.begin(), line.pieces.end(),
                         [](const TextPiece& a, const TextPiece& b) { return a.box.left < b.box.left; });
        std::wstring text;
        LONG right = 0;
        for (const TextPiece& p : line.pieces) {
            const LONG height = p.box.bottom - p.box.top;
            // A gap wider than the text is high stands for a tab.
            const LONG gap = p.box.left - right;
            if (!text.empty() && text.back() != L' ' && text.back() != L'\t' && p.text[0] != L' ' && gap > height / 6)
                text += gap > height ? L'\t' : L' ';
            text += p.text;
            right = std::max(right, p.box.right);
        }
        while (!text.empty() && text.back() == L' ') text.pop_back();
        size_t first = text.find_first_not_of(L' ');
        if (first == std::wstring::npos) continue;
        out.push_back({line.pieces[0].mark, text.substr(first)});
    }
    return out;
}

RECT DeviceRect(const InlineObject* o) {
    auto d = [](int32_t v) { return LONG(int64_t(v) * kTextDpi / 1200); };
    return {d(o->x), d(o->y), d(o->x + o->width), d(o->y + o->height)};
}

// The page's lines: the page painted as printed into a metafile, whose
// text records are read back; text inside the header, the footer or a
// note placed on the page is marked.
std::vector<std::pair<std::string, std::wstring>> PageText(View* view, Document* doc, int page) {
    TextCapture capture;
    capture.turnedPage = BodyPageTurns(doc, page) != 0;
    HDC recording = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    DeviceContext* dc = recording ? GetDeviceContextForHDC(nullptr, recording, kDCPrinterLike) : nullptr;
    if (dc) {
        SetLogicalScale(dc, 1200, 1200, nullptr);
        SetDeviceScale(dc, kTextDpi, kTextDpi, nullptr);
        SetDCTextAlign(dc, TA_BASELINE);
        SetDCBackColour(dc, COLORREF(-1));
        DrawPageForPrinting(view, dc, page, GetPageDrawFlags(view, dc, 0), 0);
        DeleteDeviceContext(dc);
    }
    if (HENHMETAFILE metafile = recording ? CloseEnhMetaFile(recording) : nullptr) {
        EnumEnhMetaFile(nullptr, metafile, CaptureRecord, &capture, nullptr);
        DeleteEnhMetaFile(metafile);
    }
    std::vector<MarkedRect> marked;
    if (HeaderFooterSet* set = GetPageHeaderFooterSet(doc, page, 2)) {
        if (set->header) marked.push_back({DeviceRect(set->header), "[header] "});
        if (set->footer) marked.push_back({DeviceRect(set->footer), "[footer] "});
    }
    for (int i = 0, n = PlacedNoteCount(doc); i < n; ++i) {
        InlineObject* note = PlacedNoteAt(doc, i);
        if (note && note->placementPage == page) marked.push_back({DeviceRect(note), "[note] "});
    }
    // The rest of a note begun on a page before.
    if (page < doc->pageCount)
        if (const NoteContinuation& on = doc->pages[page].noteGoingOn; on.note) {
            auto d = [](int32_t v) { return LONG(int64_t(v) * kTextDpi / 1200); };
            marked.push_back({{d(on.note->x), d(on.y), d(on.note->x + on.note->width), d(on.y + on.height)}, "[note] "});
        }
    // A vertical page's lines run down it from the right: the text inside
    // its body's margins is read turned back a quarter, so that its lines
    // come out in order.
    auto device = [](int32_t v) { return LONG(int64_t(v) * kTextDpi / 1200); };
    const bool turned = capture.turnedPage;
    RECT body = {};
    if (turned) {
        const StoryArea& a = doc->body.areas[page];
        body = {device(a.insets[0]), device(a.insets[1]), device(a.width - a.insets[2]), device(a.height - a.insets[3])};
    }
    const LONG width = turned ? device(doc->body.areas[page].width) : 0;
    for (TextPiece& p : capture.pieces) {
        const POINT middle = {(p.box.left + p.box.right) / 2, (p.box.top + p.box.bottom) / 2};
        if (turned && PtInRect(&body, middle)) {
            p.box = {p.box.top, width - p.box.right, p.box.bottom, width - p.box.left};
            continue;
        }
        for (const MarkedRect& m : marked)
            if (PtInRect(&m.box, middle)) {
                p.mark = m.mark;
                break;
            }
    }
    return PageLines(std::move(capture.pieces));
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

// The names of the objects (a user reaches an object by its name): the
// inline objects, then the drawing objects of each layer with their group
// members.
void DumpObjectNames(Document* doc, FILE* f) {
    ForEachInlineObject(
        [](Document*, InlineObject* object, void* user, void*) {
            fprintf(static_cast<FILE*>(user), "inline object %d: %s at %d,%d size %dx%d\n", int(object->type),
                    Utf8(object->name).c_str(), object->x, object->y, object->width, object->height);
            return 1;
        },
        doc, true, f, nullptr);
    std::vector<DrawingPage*> layers = {doc->objectLayer, doc->inlineDrawingPage};
    for (int i = 0; i < doc->sections.count; ++i) layers.push_back(doc->sections.items[i].objectLayer);
    const DrawingModelHooks& drawing = GetDrawingModelHooks();
    for (size_t k = 0; k < layers.size(); ++k) {
        for (int32_t i = 0, n = layers[k] ? drawing.objectCount(layers[k]) : 0; i < n; ++i) {
            struct Walk {
                FILE* f;
                size_t layer;
                Document* doc;
            } walk{f, k, doc};
            drawing.visit(
                drawing.objectAt(layers[k], i),
                [](DrawObject* o, void* user) {
                    auto* w = static_cast<Walk*>(user);
                    wchar_t name[128] = {};
                    GetDrawingModelHooks().copyName(o, name, 128);
                    fprintf(w->f, "drawing object on layer %d: %s\n", int(w->layer), Utf8(name).c_str());
                    const InlineObject* h = GetDrawingModelHooks().hostItem(o);
                    if (h && _wgetenv(L"QLV_PAGEDUMP_RUNS"))
                        fprintf(w->f, "  host type %d at %d,%d size %dx%d page %d flags %x wrap %x dist %d %d %d %d "
                                "h %d %d %d v %d %d %d anchor %p+%d\n",
                                h->type, h->x, h->y, h->width, h->height, h->placementPage, h->placementFlags,
                                h->wrapSideWord, h->wrapDistances[0], h->wrapDistances[1], h->wrapDistances[2],
                                h->wrapDistances[3], h->horizontalSpec[0], h->horizontalSpec[1], h->horizontalSpec[2],
                                h->verticalSpec[0], h->verticalSpec[1], h->verticalSpec[2],
                                static_cast<const void*>(h->anchorParagraph), h->anchorOffset);
                    if (h && h->type == kObjectFrame && _wgetenv(L"QLV_PAGEDUMP_RUNS")) {
                        const auto* fr = static_cast<const FrameObject*>(h);
                        fprintf(w->f, "  frame flags %x limits %d-%d size %dx%d inner %d %d %d %d\n", fr->frameFlags,
                                fr->minWidth, fr->maxWidth, fr->frameWidth, fr->frameHeight, fr->innerDistances[0],
                                fr->innerDistances[1], fr->innerDistances[2], fr->innerDistances[3]);
                        for (const Paragraph* q = fr->story ? fr->story->first : nullptr; q; q = q->next) {
                            std::wstring shown;
                            for (int u = 0; u < q->length && shown.size() < 60; ++u)
                                shown += q->text[u] >= 32 ? wchar_t(q->text[u]) : (q->text[u] == 9 ? L'>' : L'.');
                            const ParaFormat* qf = GetParagraphFormat(w->doc, q);
                            fprintf(w->f, "  frame paragraph fl %x li %d ri %d runs %d |%s\n", qf->flags,
                                    qf->leftIndent, qf->rightIndent, q->runCount, Utf8(shown).c_str());
                            if (q->length == 5 && q->text[0] == kEscObject)
                                if (const InlineObject* in =
                                        ObjectFromHandle(w->doc, uint32_t(q->text[2]) | uint32_t(q->text[3]) << 16))
                                {
                                    fprintf(w->f, "   holds type %d %dx%d\n", in->type, in->width, in->height);
                                    const Table* t = in->type == kObjectTable
                                                         ? static_cast<const TableObject*>(in)->table : nullptr;
                                    for (int r = 0; t && r < t->rowCount && r < 10; ++r) {
                                        fprintf(w->f, "    row %d height %d specified %d cells", r, t->rows[r].height,
                                                t->rows[r].specifiedHeight);
                                        for (int c = 0; c < t->rows[r].cellCount; ++c)
                                            fprintf(w->f, " [x %d w %d pref %d]", t->rows[r].cells[c].x,
                                                    t->rows[r].cells[c].width, t->rows[r].cells[c].preferredWidth);
                                        fprintf(w->f, "\n");
                                    }
                                }
                            for (int k = 0; k < q->runCount; ++k)
                                fprintf(w->f, "   run x %d y %d w %d line %d+%d char %d\n", q->runs[k].x, q->runs[k].y,
                                        q->runs[k].width, q->runs[k].lineTop, q->runs[k].lineHeight,
                                        q->runs[k].charFormat);
                        }
                    }
                    return 1;
                },
                &walk);
        }
    }
}

// With QLV_PAGEDUMP_MODEL set, model.txt lists the body's paragraphs with
// their formats and sections, to find why a page breaks where it does;
// QLV_PAGEDUMP_RUNS adds where each run, header and footer frame and
// positioned object stands, to find why a page looks as it does.
void DumpModel(Document* doc, const std::wstring& folder, const wchar_t* name) {
    FILE* f = _wfopen((folder + L"\\" + name).c_str(), L"wb");
    if (!f) return;
    for (int i = 0; i < doc->sections.count; ++i) {
        const Section& s = doc->sections.items[i];
        fprintf(f, "section %d: page %dx%d margins %d %d %d %d flags %x title %d sets %d\n", i, s.pageWidth,
                s.pageHeight, s.marginLeft, s.marginTop, s.marginRight, s.marginBottom, unsigned(s.flags), s.titlePage,
                int(s.frameSetCount));
    }
    fprintf(f, "compatibility %x options %x/%x\n", unsigned(doc->compatibilityFlags), unsigned(doc->optionWord1),
            unsigned(doc->optionWord2));
    for (int i = 0; i < doc->fonts.count; ++i) {
        // The face the entry is set in on the measuring device: a 12-point
        // upright face of its declared family, as a character format asks.
        const FontEntry& e = doc->fonts.items[i];
        FontDescriptor d = {};
        d.height = 200;
        d.style = uint16_t(4 | ((e.flags & 0x07) << 13));
        d.spacing = d.width = 50;
        d.charset = e.charset;
        FontEntry installed;
        LookupInstalledFontName(&installed, e.name);
        wcsncpy(d.faceName, installed.name, 31);
        FontObject* font = CreateFontForDescriptor(doc->measuringDevice, d);
        fprintf(f, "font %d: %s charset %d flags %x set in %s\n", i, Utf8(e.name).c_str(), e.charset, e.flags,
                font ? Utf8(font->logFont.lfFaceName).c_str() : "-");
        if (font) DestroyFontObject(font);
    }
    for (int i = 0; i < doc->charFormats.count && i < 200; ++i) {
        const CharFormat& c = doc->charFormats.items[i];
        fprintf(f, "char %d: fonts %d/%d/%d size %d flags %x/%x extra %x/%x width %d b %d c %d raised %d e %d colour %d\n", i,
                c.westernFont, c.asianFont, c.complexFont, c.westernSize, c.attrFlags, c.attrMask, c.extraFlags, c.extraMask, c.widthScaling,
                c.attrByteB, c.attrByteC, c.raisedSize, c.attrByteE, c.textColour);
    }
    if (DeviceContext* m = doc->measuringDevice) {
        fprintf(f, "measuring: dpi %d tech %d printer %d scale %d/%d\n", GetDeviceCaps(m->hdc, LOGPIXELSX),
                GetDeviceCaps(m->hdc, TECHNOLOGY), int(IsPrinterDC(m)), int(m->logicalScaleX), int(m->deviceScaleX));
        if (doc->charFormats.count && SelectCharFormatMainFont(doc, 0, m) && m->currentFont) {
            const wchar_t sample[] = L"\u041d\u0438\u0447\u0442\u043e abc ";
            for (const wchar_t* c = sample; *c; ++c)
                fprintf(f, " %d", int(GetCharWidthCached(m->currentFont, *c)));
            wchar_t face[64] = {};
            GetTextFaceW(m->hdc, 64, face);
            TEXTMETRICW tm = {};
            GetTextMetricsW(m->hdc, &tm);
            LOGFONTW lf = {};
            GetObjectW(GetCurrentObject(m->hdc, OBJ_FONT), sizeof lf, &lf);
            fprintf(f, " face %s tm height %d leading %d ave %d lf %d/%d\n", Utf8(face).c_str(), int(tm.tmHeight),
                    int(tm.tmInternalLeading), int(tm.tmAveCharWidth), int(lf.lfHeight), int(lf.lfWidth));
            fprintf(f, " size0 height %d width %d lf %d\n", int(m->currentFont->size[0].height),
                    int(m->currentFont->size[0].width), int(m->currentFont->logFont.lfHeight));
        }
    }
    for (int i = 0; i < doc->borderFormats.count; ++i) {
        const BorderFormat& b = doc->borderFormats.items[i];
        const BorderLine* lines[] = {&b.borders.top, &b.borders.bottom, &b.borders.left, &b.borders.right, &b.between};
        fprintf(f, "border %d:", i);
        for (const BorderLine* l : lines) fprintf(f, " %d/%d", l->type, l->width);
        fprintf(f, " distances %d %d %d %d\n", b.distances[0], b.distances[1], b.distances[2], b.distances[3]);
    }
    for (int i = 0; i < doc->paraFormats.count; ++i)
        if (doc->paraFormats.items[i].borderFormat > 0)
            fprintf(f, "paragraph format %d: border %d style %d\n", i, doc->paraFormats.items[i].borderFormat,
                    doc->paraFormats.items[i].paraStyle);
    // The header and footer stories of the sections, with each
    // paragraph's format and border.
    for (int i = 0; i < doc->sections.count; ++i) {
        const Section& sc = doc->sections.items[i];
        for (int k = 0; sc.frameSets && k < sc.frameSetCount; ++k)
            for (const InlineObject* frame : {sc.frameSets[k].header, sc.frameSets[k].footer}) {
                if (!frame || !static_cast<const FrameObject*>(frame)->story) continue;
                const int32_t of = static_cast<const FrameObject*>(frame)->objectFormat;
                if (of >= 0 && of < doc->objectFormats.count) {
                    const BorderSet& b = doc->objectFormats.items[of].borders;
                    fprintf(f, "section %d set %d frame format %d: %d/%d %d/%d %d/%d %d/%d\n", i, k,
                            int(of), b.top.type, b.top.width, b.bottom.type, b.bottom.width,
                            b.left.type, b.left.width, b.right.type, b.right.width);
                }
                fprintf(f, "section %d set %d %s frame at %d,%d size %dx%d\n", i, k,
                        frame == sc.frameSets[k].header ? "header" : "footer", frame->x, frame->y, frame->width,
                        frame->height);
                int n = 0;
                for (const Paragraph* p = static_cast<const FrameObject*>(frame)->story->first; p; p = p->next, ++n) {
                    const ParaFormat* pf = GetParagraphFormat(doc, p);
                    std::string units;
                    for (int u = 0; u < p->length && u < 80; ++u) units += " " + std::to_string(p->text[u]);
                    fprintf(f, "section %d set %d %s %d: pf %d border %d length %d:%s\n", i, k,
                            frame == sc.frameSets[k].header ? "header" : "footer", n, p->paraFormat, pf->borderFormat,
                            p->length, units.c_str());
                    if (_wgetenv(L"QLV_PAGEDUMP_RUNS"))
                        fprintf(f, "  format: fl %x sb %d sa %d ls %d mark %d\n", pf->flags, pf->spaceBefore,
                                pf->spaceAfter, pf->lineSpacing, pf->markFormat);
                    for (int k = 0; _wgetenv(L"QLV_PAGEDUMP_RUNS") && k < p->runCount; ++k)
                        fprintf(f, "  run %d: char %d y %d base %d text %d line %d+%d fl %x\n", k, p->runs[k].charFormat, p->runs[k].y,
                                p->runs[k].baseline, p->runs[k].textHeight, p->runs[k].lineTop, p->runs[k].lineHeight,
                                p->runs[k].flags);
                }
            }
    }
    // The tables of the body: per row its height, flags and the lines of
    // its cells' stories.
    for (const Paragraph* p = doc->body.first; p; p = p->next)
        for (int u = 0; u + 4 < p->length; ++u) {
            if (p->text[u] != kEscObject) continue;
            const InlineObject* o = ObjectFromHandle(doc, uint32_t(p->text[u + 2]) | uint32_t(p->text[u + 3]) << 16);
            u += 4;
            if (!o || o->type != kObjectTable || !static_cast<const TableObject*>(o)->table) continue;
            const Table* t = static_cast<const TableObject*>(o)->table;
            for (int r = 0; r < t->rowCount && r < 40; ++r) {
                const TableRow& row = t->rows[r];
                fprintf(f, "table row %d: height %d specified %d flags %x cells", r, row.height, row.specifiedHeight,
                        unsigned(row.flags));
                for (int k = 0; k < row.cellCount; ++k) {
                    const TableCell& cell = row.cells[k];
                    int paragraphs = 0, runs = 0;
                    if (cell.story)
                        for (const Paragraph* q = cell.story->first; q; q = q->next, ++paragraphs) runs += q->runCount;
                    fprintf(f, " [m %d %d %d %d paras %d runs %d", cell.margins[0], cell.margins[1], cell.margins[2],
                            cell.margins[3], paragraphs, runs);
                    if (cell.format >= 0 && cell.format < doc->objectFormats.count) {
                        const Shading& sh = doc->objectFormats.items[cell.format].shading;
                        fprintf(f, " shading %d/%d%% colours %d %d", sh.pattern, sh.percent, sh.colour1, sh.colour2);
                    }
                    for (const Paragraph* q = cell.story ? cell.story->first : nullptr; q; q = q->next) {
                        const ParaFormat* qf = GetParagraphFormat(doc, q);
                        const int mark = qf->markFormat;
                        if (_wgetenv(L"QLV_PAGEDUMP_RUNS")) {  // the cell paragraph's text and lines
                            std::wstring t;
                            for (int u = 0; u < q->length && t.size() < 30; ++u)
                                t += q->text[u] >= 32 ? wchar_t(q->text[u]) : L'.';
                            fprintf(f, " '%s'", Utf8(t).c_str());
                            for (int k = 0; k < q->runCount; ++k)
                                fprintf(f, " <y %d x %d h %d>", q->runs[k].y, q->runs[k].x, q->runs[k].lineHeight);
                        }
                        fprintf(f, " (len %d sb %d sa %d ls %d size %d", q->length, qf->spaceBefore, qf->spaceAfter,
                                qf->lineSpacing,
                                mark >= 0 && mark < doc->charFormats.count ? doc->charFormats.items[mark].westernSize : -1);
                        // A frame in the cell: its size and its story's paragraphs.
                        for (int v = 0; v + 4 < q->length; ++v) {
                            if (q->text[v] != kEscObject) continue;
                            const InlineObject* in =
                                ObjectFromHandle(doc, uint32_t(q->text[v + 2]) | uint32_t(q->text[v + 3]) << 16);
                            v += 4;
                            if (!in || in->type != kObjectFrame) continue;
                            const FrameObject* fr = static_cast<const FrameObject*>(in);
                            fprintf(f, " frame %dx%d size flags %x", in->width, in->height, unsigned(fr->frameFlags));
                            fprintf(f, " limits %d-%d", fr->minWidth, fr->maxWidth);
                            for (const Paragraph* w = fr->story ? fr->story->first : nullptr; w; w = w->next) {
                                fprintf(f, " {%d:", w->length);
                                for (int u = 0; u < w->length; ++u) fprintf(f, " %x", w->text[u]);
                                if (w->length == 5 && w->text[0] == kEscObject)
                                    if (const InlineObject* inner =
                                            ObjectFromHandle(doc, uint32_t(w->text[2]) | uint32_t(w->text[3]) << 16))
                                        fprintf(f, " inner type %d %dx%d", inner->type, inner->width, inner->height);
                                for (int k = 0; k < w->runCount; ++k)
                                    fprintf(f, " run x %d w %d fl %x", w->runs[k].x, w->runs[k].width, w->runs[k].flags);
                                fprintf(f, " pf %d align %d}", w->paraFormat, GetParagraphFormat(doc, w)->flags & 3);
                            }
                        }
                        fprintf(f, ")");
                    }
                    fprintf(f, "]");
                }
                fprintf(f, "\n");
            }
        }
    int index = 0;
    for (const Paragraph* p = doc->body.first; p; p = p->next, ++index) {
        const ParaFormat* pf = GetParagraphFormat(doc, p);
        const CharFormat* cf = pf->markFormat >= 0 && pf->markFormat < doc->charFormats.count
                                   ? &doc->charFormats.items[pf->markFormat]
                                   : nullptr;
        std::wstring shown;
        for (int u = 0; u < p->length && shown.size() < 50; ++u) {
            const uint16_t c = p->text[u];
            shown += c >= 32 ? wchar_t(c) : (c == 9 ? L'>' : L'.');
        }
        fprintf(f, "%d: fl %x/%x sec %d pf %d [fl %x m %x li %d ri %d fi %d sb %d sa %d ls %d st %d] size %d font %d runs %d |%s\n",
                index, p->flags, p->flags2, p->section, p->pageFormat, pf->flags, pf->mask, pf->leftIndent,
                pf->rightIndent, pf->firstLineIndent, pf->spaceBefore, pf->spaceAfter, pf->lineSpacing, pf->paraStyle,
                cf ? cf->westernSize : -1, cf ? cf->westernFont : -1, p->runCount, Utf8(shown).c_str());
        // With QLV_PAGEDUMP_RUNS also each run: where it stands and its format.
        for (int k = 0; _wgetenv(L"QLV_PAGEDUMP_RUNS") && k < p->runCount; ++k) {
            const TextRun& r = p->runs[k];
            fprintf(f, "  run %d: area %d x %d y %d base %d text %d w %d line %d+%d char %d fl %x at %d+%d\n", k,
                    r.areaColumn & 0xFFF, r.x, r.y, r.baseline, r.textHeight, r.width, r.lineTop, r.lineHeight,
                    r.charFormat, r.flags, r.offset, r.length);
        }
    }
    DumpObjectNames(doc, f);
    fclose(f);
}

int Run(int argc, wchar_t** argv) {
    const bool textOnly = argc > 1 && wcscmp(argv[1], L"--text") == 0;
    if (textOnly) {
        --argc;
        ++argv;
    }
    if (argc != 4) {
        fwprintf(stderr, L"usage: pagedump [--text] <input file> <output folder> <dpi>\n");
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
    // The model reaches the layout through the view layer's notifications.
    InstallViewNotifications();
    InstallLayoutViewHooks();
    InstallBuiltInReaders();
    // The drawing objects paint through the drawing host, as in the program;
    // the model reaches the drawing pages through the drawing module's table.
    RegisterDrawingHost();
    InstallDrawingModelHooks();
    if (!LoadLanguageResources(QLV_BUILD_CHECK_TEXT, kBuildCheckTextId))
        fwprintf(stderr, L"pagedump: the language file beside the program could not be loaded\n");
    // Colours named by index (a cell's white shading) are the built-in list's.
    if (!LoadBuiltInColours()) fwprintf(stderr, L"pagedump: the built-in colours could not be loaded\n");
    // Patterned shading draws with the program's pattern bitmaps, which the
    // tool carries in its own resources.
    if (!LoadPatternBitmaps(GetModuleHandleW(nullptr)))
        fwprintf(stderr, L"pagedump: the shading patterns could not be loaded\n");
    SetLoadMessageHook(RecordLoadMessage);
    // Documents measure on the configured printer, as once the program has
    // started; without a printer they measure on the screen, as there.
    StartFormattingDevices();
    // A new document takes the locale's paper and the page settings, as in
    // the program (a plain-text file keeps them).
    InitDefaultPageRecord(nullptr);
    Document* doc = NewDocument(GetDefaultPageRecord(), 0);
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
    // The pagination the program gives the document when it opens it, to
    // the last page (the program lays out the rest while idle).
    if (_wgetenv(L"QLV_PAGEDUMP_MODEL")) DumpModel(doc, folder, L"model.txt");
    View* view = NewView(doc);
    if (view) {
        view->windowless = 1;
        ApplyLoadedDocumentToView(view, 0, 0);
    }
    // The pages are laid out with the print set of view options, as the
    // printer gets them (comment balloons only when comments print).
    doc->layoutFlags |= kStateSecondOptions;
    RestartLayoutAtPage(doc, 0, 1);
    RelayoutToPage(doc, 0x7FFF, 1);
    if (doc->pageCount > doc->body.areaCount) doc->pageCount = doc->body.areaCount;
    if (_wgetenv(L"QLV_PAGEDUMP_MODEL")) DumpModel(doc, folder, L"model-laid.txt");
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
        DeviceContext* dc = textOnly ? nullptr : CreateMemoryDeviceContext(nullptr, int32_t(w), int32_t(h));
        if (textOnly) ++written;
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
        for (const auto& [mark, line] : PageText(view, doc, page)) block += mark + Utf8(line) + "\n";
        fwrite(block.data(), 1, block.size(), text);
    }
    fclose(text);
    const int pages = doc->pageCount;
    FreeView(view);
    SetLoadMessageHook(nullptr);
    FreeDocument(doc);
    EndFormattingDevices();
    if (written != pages) {
        Fail(folder.c_str(), L"a page picture could not be written");
        return 1;
    }
    wprintf(L"%d\n", pages);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) { return Run(argc, argv); }
