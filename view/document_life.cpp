#include "view/document_life.h"

#include <windows.h>

#include <cstring>
#include <ctime>

#include "base/file_layer.h"
#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document_heaps.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/section.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
#include "docmodel/undo_records.h"
#include "docstruct/authors.h"
#include "docstruct/revisions.h"
#include "docstruct/note.h"
#include "drawing/draw_object.h"
#include "graphics/colours.h"
#include "graphics/measure_contexts.h"
#include "graphics/printer_devices.h"
#include "view/view_refresh.h"
#include "view/view_tool_hooks.h"
#include "ole/document_ole.h"
#include "nativefmt/document_protection.h"
#include "docmodel/format_records.h"
#include "docmodel/heading_styles.h"
#include "services/language_file.h"
#include "services/locale_defaults.h"
#include "docmodel/page_formats.h"
#include "docstruct/hyperlink_table.h"
#include "view/clipboard_state.h"

namespace {

constexpr uint32_t kTextDefaultStyleName = TEXT_ID(16263);
constexpr uint32_t kTextDefaultAuthor = TEXT_ID(17059);
constexpr uint16_t kDefaultStyleShortcut = 0x0430;  // Alt + '0'

const DefaultPageRecord kBuiltInPage = {{0, 0}, 10200, 13200, {945, 945, 945, 945}, 0};

bool MetricLocale() {
    wchar_t value[4] = {};
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, value, 4) > 0 && value[0] == L'0';
}

void CopyLanguageText(uint32_t id, wchar_t* out, int capacity) {
    out[0] = 0;
    GetLanguageString(id, out, capacity);
}

// Builds the empty default document on fresh pools; false at the first
// step that must succeed and did not.
bool BuildDefaultDocument(Document* doc, const DefaultPageRecord* page) {
    doc->measuringDevice = GetDocumentFormattingDevice(0);
    doc->decimalSeparator = gLocaleSettings.decimalSeparator;
    doc->textColour = 0;
    doc->commentColour = 7;
    doc->linkColour = 2;
    doc->visitedLinkColour = 6;
    doc->activeLinkColour = 12;
    doc->settingsWord = 0;
    doc->creationTime = int32_t(time(nullptr));

    int western = FindOrAddFont(doc, L"Times New Roman");
    int asian = FindOrAddFont(doc, L"SimSun");
    int complex = FindOrAddFont(doc, L"Times New Roman");
    if (doc->fonts.count != 2) return false;

    CharFormat cf;
    std::memset(&cf, 0, sizeof cf);
    cf.westernFont = int16_t(western);
    cf.westernSize = int16_t(PointsToUnits(-1));
    cf.asianFont = int16_t(asian);
    cf.asianSize = cf.westernSize;
    cf.complexFont = int16_t(complex);
    cf.complexSize = cf.westernSize;
    cf.attrFlags = 4;
    cf.attrByteB = 50;
    cf.attrByteC = 50;
    if (FindOrAddCharFormat(doc, &cf, 0) != 0) return false;

    CharacterStyle cs{};
    CopyLanguageText(kTextDefaultStyleName, cs.name, kStyleNameLength + 1);
    if (AddCharacterStyle(doc, &cs) != 0) return false;

    ParaFormat pf;
    std::memset(&pf, 0, sizeof pf);
    pf.flags = kParaHyphenationOn;
    pf.lineSpacing = 100;
    if (FindOrAddParaFormat(doc, &pf, 0) != 0) return false;

    ParagraphStyle ps{};
    CopyLanguageText(kTextDefaultStyleName, ps.name, kStyleNameLength + 1);
    ps.shortcutKey = kDefaultStyleShortcut;
    if (AddParagraphStyle(doc, &ps) != 0) return false;
    // Heading styles 1 to 3; a failure here leaves them to be made on use.
    CreateDefaultHeadingStyles(doc);

    Section section{};
    section.pageWidth = page->width;
    section.pageHeight = page->height;
    section.marginLeft = page->margins[0];
    section.marginTop = page->margins[1];
    section.marginRight = page->margins[2];
    section.marginBottom = page->margins[3];
    section.titlePage = 0;
    section.pageNumberStart = 1;
    section.sectionNumber = 1;
    section.flags = 2;
    if (AddSection(doc, &section) != 0) return false;

    if (!AddDefaultFormatRecord(doc)) return false;
    PageFormat pageFormat;
    MakeDefaultPageFormat(doc, &pageFormat);
    if (AddPageFormat(doc, &pageFormat) != 0) return false;

    TabList tabs{0, int16_t(page->tabDistance)};
    if (AddTabList(doc, &tabs) != 0) return false;

    NumberingDef numbering;
    InitDefaultNumberingDef(doc, &numbering);
    if (AddNumberingDef(doc, &numbering) != 0) return false;

    BorderFormat border;
    std::memset(&border, 0, sizeof border);
    InitBorderLines(&border.between, 1);
    InitBorders(&border.borders);
    for (int i = 0; i < 4; ++i) border.distances[i] = 50;
    InitShading(&border.shading);
    border.extentMode = 2;
    if (FindOrAddBorderFormat(doc, &border) != 0) return false;

    ObjectFormat objectFormat;
    InitObjectFormat(&objectFormat);
    if (FindOrAddObjectFormat(doc, &objectFormat) != 0) return false;

    HyperlinkTableEntry link{};
    if (FindOrAddHyperlink(doc, &link) != 0) return false;

    ListStyle list{};
    AddListStyle(doc, &list);  // its result is not checked

    doc->commentDisplay = 0;
    doc->commentAreaWidth = MetricLocale() ? (945 * 11 + 2) / 4 : 2400;
    doc->commentColourFixed = -1;
    doc->bookmarkSequence = 1;

    if (!InitStory(doc, &doc->body, kStoryBody, doc, 0)) return false;

    doc->optionsA = 0;
    doc->optionsB = 1;
    doc->compatibilityFlags = 0x3003;
    doc->stateFlags = 0;
    doc->layoutValueOne = 1;
    doc->viewMode = 0;
    doc->noPageDisplay = 0;
    doc->screenMargins[0] = 120;
    doc->screenMargins[1] = 236;
    doc->screenMargins[2] = 236;
    // The first page stands below the space kept above it.
    doc->firstPageTop = doc->screenMargins[1];
    doc->gridHorizontal = 236u << 16;
    doc->gridVertical = 236u << 16;
    doc->snapSecond = 1;
    doc->snapTolerance = 8;
    doc->menuValue = 1;

    doc->notes.firstNumber = 1;
    doc->notes.distances[1] = 60;
    doc->notes.distances[3] = 60;
    InitBorderLines(&doc->notes.separator, 1);
    doc->notes.separator.type = 1;
    doc->nativePair[0] = 10;
    doc->outlineSpacingFactor = 300;
    doc->outlineLevelsShown = 0;
    doc->storedPageCounts[0] = doc->storedPageCounts[1] = -1;  // not counted yet

    wchar_t author[64];
    CopyLanguageText(kTextDefaultAuthor, author, 64);
    if (AddAuthor(doc, author) != 0) return false;
    if (AddEmptyRevision(doc) != 0) return false;

    doc->tracking = ChangeTrackingSettings{0, 1, 0, 0, 4, -1, 6, -1, 1, -1, 1, 0};
    return true;
}

}  // namespace

void ClearDocument(Document* doc) {
    if (!doc) return;
    // The undo list is global and its entries hold copies in the document's
    // pools: they go before the pools do, or an undo, or the next document
    // made at the same address, would reach into freed memory.
    ClearUndoHistory(doc);
    // A layout run still going holds contexts outside the document's pools.
    FreeDocumentLayout(doc);
    // The internal clipboard's copies live in their source document's memory:
    // they move out while the source still holds all it had (its colours,
    // drawings and fields among it).
    ReleaseClipboardOfDocument(doc);
    // A native file kept open for reading on demand goes with the document.
    if (doc->openFile) FileClose(doc->openFile);
    FlushFontCache(doc);
    FreeDocumentColours(&doc->colours);
    // Drawing pages live outside the pools.
    for (int i = 0; i < doc->sections.count; ++i) {
        DeleteDrawingPage(doc->sections.items[i].objectLayer);
        doc->sections.items[i].objectLayer = nullptr;
    }
    DeleteDocumentDrawing(doc);
    FreeDocumentFieldData(doc);
    ForgetDocumentNotes(doc);
    // The passwords' digests go with the document they belong to, and so
    // do the formats a search remembered of it.
    ForgetDocumentProtection(doc);
    if (GetViewToolHooks().forgetDocumentSearch) GetViewToolHooks().forgetDocumentSearch(doc);
    // Everything else the document holds lives in its pools; the views stay
    // linked to the document.
    if (doc->smallPool) DestroyPool(doc->smallPool);
    if (doc->largePool) DestroyPool(doc->largePool);
    if (doc->scratchPool) DestroyPool(doc->scratchPool);
    View* views = doc->firstView;
    std::memset(static_cast<void*>(doc), 0, sizeof(Document));
    doc->firstView = views;
}

int ResetDocument(Document* doc, const DefaultPageRecord* page, int) {
    if (!doc) return 0;
    if (!page) page = &kBuiltInPage;
    ClearDocument(doc);
    if (!CreateDocumentPools(doc) || !BuildDefaultDocument(doc, page)) {
        ClearDocument(doc);
        return 0;
    }
    return 1;
}

Document* NewDocument(const DefaultPageRecord* page, int flag) {
    auto* doc = static_cast<Document*>(AllocMem(sizeof(Document)));
    if (!doc) return nullptr;
    std::memset(static_cast<void*>(doc), 0, sizeof(Document));
    if (!ResetDocument(doc, page, flag)) {
        FreeDocument(doc);
        return nullptr;
    }
    return doc;
}

void FreeDocument(Document* doc) {
    if (!doc) return;
    ClearDocument(doc);
    CloseDocumentOleContainer(doc);
    FreeMem(doc);
}
