// The OpenDocument import's spine: the package's pictures and embedded
// objects unpacked into a temporary folder of its own, its meta data,
// styles and content parsed one after another as they inflate by one XML
// parser whose callbacks keep the element stack and the package part and
// hand every element to the style or content handlers by its id;
// everything made for the import goes afterwards.
#include "htmlodf/odf_import.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "base/files_by_name.h"
#include "base/memory.h"
#include "base/paths.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/para_format.h"
#include "docmodel/format_tables.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/tab_list.h"
// The parser is linked statically and built with its DTD support (see
// scripts/deps.sh), which brings the entity amplification limits.
#define XML_STATIC 1
#ifndef XML_DTD
#define XML_DTD 1
#endif
#include "expat.h"
#include "graphics/colours.h"
#include "htmlodf/odf_parse.h"
#include "htmlodf/odf_vocabulary.h"
#include "htmlodf/odf_zip.h"
#include "services/debug_log.h"
#include "docmodel/page_formats.h"

namespace {

constexpr int kElementTextUnits = 1024;
constexpr uint32_t kCompatibilityFlags = 0x800 | 0x20000;
constexpr int32_t kFormatOpenDocument = 3;
constexpr uint16_t kImportedOption = 0x4000;
constexpr int kDefaultTabDistance = 590;
// The usable width that relative column widths share.
constexpr int kColumnsWidth = 4720;
// Expat's limit on how far entities may blow a document up.
constexpr float kMaxEntityAmplification = 20.0f;

// The folders of pictures and embedded objects, which are read as files
// (a name ending in "/" or "*" stands for all that start so); the parts
// that are parsed are read in memory.
const char* const kFileMembers[] = {"Pictures/", "ObjectReplacements/", "Object *", nullptr};

OdfStyle* CurrentStyle() {
    OpenDocumentParse& s = OdfState();
    return s.currentStyle >= 0 && s.currentStyle < s.styleCount ? &s.styles[s.currentStyle] : nullptr;
}

int TopElement() {
    const OdfElementNode* top = OdfState().elementStack;
    return top ? top->id : -1;
}

// Tab stops of a style.
void StartTabStops() {
    OdfTextTarget* t = OdfState().currentTarget;
    if (!t) return;
    if (t->tabs) FreeMem(t->tabs);
    t->tabs = CopyTabList(nullptr);
    if (!t->tabs) return;
    // The stops keep the interval the style has (its own, or the one it
    // took from its parent).
    const OdfStyle* style = CurrentStyle();
    const Document* doc = OdfState().document;
    const int own = style ? style->paraFormat.tabList : -1;
    const int16_t distance = own >= 0 && own < doc->tabLists.count ? doc->tabLists.items[own].defaultDistance : kNotSet16;
    t->tabs->defaultDistance = distance > 0 ? distance : int16_t(kDefaultTabDistance);
}

void EndTabStops() {
    OpenDocumentParse& s = OdfState();
    OdfTextTarget* t = s.currentTarget;
    if (!t || !t->tabs) return;
    OdfStyle* style = CurrentStyle();
    const int index = FindOrAddTabList(s.document, t->tabs);
    if (style && index >= 0) style->paraFormat.tabList = int16_t(index);
    FreeMem(t->tabs);
    t->tabs = nullptr;
}

void StartColumns(const char** attributes) {
    OdfColumns& c = OdfState().columns;
    c = OdfColumns{};
    c.kind = 64;
    c.count = GetOdfIntAttribute(attributes, kOdfAFoColumnCount, 1);
    if (c.count < 1) c.count = 1;
    if (c.count > kPageColumnsMax) c.count = kPageColumnsMax;
    c.gap = GetOdfLengthAttribute(attributes, kOdfAFoColumnGap, 0, nullptr);
}

void ReadColumn(const char** attributes) {
    OdfColumns& c = OdfState().columns;
    const int i = c.index;
    if (i >= kPageColumnsMax) return;
    c.relWidths[i] = GetOdfLengthAttribute(attributes, kOdfAStyleRelWidth, 236, nullptr);
    c.spaceBefore = GetOdfLengthAttribute(attributes, kOdfAFoSpaceBefore, c.spaceBefore, nullptr);
    c.spaceAfter = GetOdfLengthAttribute(attributes, kOdfAFoSpaceAfter, c.spaceAfter, nullptr);
    // The room beside a column (its start and end indents, or margins)
    // between it and the next is the gap.
    for (const int side : {kOdfAFoMarginLeft, kOdfAFoStartIndent})
        if (i > 0) c.gapsBefore[i] += GetOdfLengthAttribute(attributes, side, 0, nullptr);
    for (const int side : {kOdfAFoMarginRight, kOdfAFoEndIndent})
        if (i < c.count - 1) c.gapsAfter[i] += GetOdfLengthAttribute(attributes, side, 0, nullptr);
    ++c.index;
}

uint16_t Unsigned16(int64_t v) { return uint16_t(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v); }

// Widths from the relative widths over the usable width; the columns
// record goes into the current section style.
void EndColumns() {
    OpenDocumentParse& s = OdfState();
    OdfColumns& c = s.columns;
    const int count = c.index > 0 ? (c.index < c.count ? c.index : c.count) : 0;
    int64_t gaps = 0, relative = 0;
    for (int i = 0; i < count; ++i) {
        gaps += c.gapsBefore[i] + c.gapsAfter[i];
        relative += c.relWidths[i] > 0 ? c.relWidths[i] : 0;
    }
    OdfStyle* style = CurrentStyle();
    // The columns of a section, or of the pages of a page layout.
    if (!style || (style->family != kOdfFamilySection && style->family != kOdfFamilyPageLayout)) return;
    PageFormat& f = style->pageFormat;
    const uint16_t flags = f.flags;
    if (f.columnCount == 0) MakeDefaultPageFormat(s.document, &f);
    if (flags) f.flags = flags;
    // A page's columns fill one after the other, to the foot of the page
    // (the record's kind), also on the last page; only a section may
    // balance its columns.
    if (style->family == kOdfFamilyPageLayout) f.flags = uint16_t((f.flags & ~kPageSwitch10) | c.kind);
    f.columnCount = uint16_t(c.count);
    f.columnSpacing = Unsigned16(c.gap);
    // A page layout's columns share its text width.
    const OdfPageGeometry& g = style->pageGeometry;
    const int64_t text = int64_t(g.width) - g.marginLeft - g.marginRight;
    const int64_t usable = (style->family == kOdfFamilyPageLayout && text > 0 ? text : kColumnsWidth) - gaps;
    for (int i = 0; i < count; ++i) {
        // Relative widths that add up to nothing share the width evenly.
        const int64_t w = relative > 0 ? usable * (c.relWidths[i] > 0 ? c.relWidths[i] : 0) / relative : usable / count;
        f.columnWidths[i] = Unsigned16(w);
        f.columnGaps[i] = Unsigned16(c.gapsAfter[i] + (i + 1 < count ? c.gapsBefore[i + 1] : 0));
    }
    // Columns given one by one have their own widths; a count alone shares
    // the width evenly.
    if (count > 0) f.flags = uint16_t(f.flags & ~kPageColumnsEven);
    else f.flags = uint16_t(f.flags | kPageColumnsEven);
}

// A common paragraph style becomes a document style; its format then
// names it, so that automatic styles made from it keep the link.
void RegisterParagraphStyle(OdfStyle* style) {
    Document* doc = OdfState().document;
    ParagraphStyle ps;
    std::memset(&ps, 0, sizeof ps);
    // The default style is the document's own default style, which every
    // style without a parent starts from.
    std::wcsncpy(ps.name,
                 style->isDefault && doc->paraStyles.count > 0 ? doc->paraStyles.items[0].name : style->displayName,
                 kStyleNameLength);
    const int base = FindOdfModelStyle(style->parentStyleName, kOdfFamilyParagraph);
    ps.baseStyle = int16_t(base >= 0 ? base : 0);
    const int format = FindOrAddParaFormat(doc, &style->paraFormat, -1);
    if (format < 0) return;
    ps.paraFormat = int16_t(format);
    const int next = FindOdfModelStyle(style->nextStyleName, kOdfFamilyParagraph);
    ps.nextStyle = int16_t(next >= 0 ? next : 0);
    const int index = AddParagraphStyle(doc, &ps);
    if (index < 0) return;
    style->modelStyleIndex = index;
    ParagraphStyle& added = doc->paraStyles.items[index];
    if (next < 0) added.nextStyle = int16_t(index);
    if (base < 0 || base == index) added.baseStyle = int16_t(index == 0 ? 0 : added.baseStyle);
    style->paraFormat.paraStyle = int16_t(index);
    const int named = FindOrAddParaFormat(doc, &style->paraFormat, format);
    if (named >= 0) added.paraFormat = int16_t(named);
}

void RegisterTextStyle(OdfStyle* style) {
    Document* doc = OdfState().document;
    CharacterStyle cs;
    std::memset(&cs, 0, sizeof cs);
    std::wcsncpy(cs.name, style->displayName, kStyleNameLength);
    const int base = FindOdfModelStyle(style->parentStyleName, kOdfFamilyText);
    cs.baseStyle = int16_t(base >= 0 ? base : 0);
    cs.sizePercent = uint16_t(style->relativeSize != 100 && style->relativeSize > 0 ? style->relativeSize : 0);
    const int format = FindOrAddCharFormat(doc, &style->charFormat, -1);
    if (format < 0) return;
    cs.charFormat = int16_t(format);
    cs.flags = kCharStyleNoPropagate;
    const int index = FindOrAddCharStyle(doc, &cs);
    if (index < 0) return;
    style->modelStyleIndex = index;
    style->charFormat.charStyle = int16_t(index);
    const int own = FindOrAddCharFormat(doc, &style->charFormat, format);
    if (own >= 0) doc->charStyles.items[index].charFormat = int16_t(own);
}

void EndStyle() {
    OpenDocumentParse& s = OdfState();
    OdfStyle* style = CurrentStyle();
    if (!style) return;
    if (style->family == kOdfFamilyParagraph) {
        const int index = FindOrAddParaFormat(s.document, &style->paraFormat, -1);
        if (index >= 0 && s.currentTarget) s.currentTarget->paraFormat = index;
        if (s.part == kOdfPartStyles) RegisterParagraphStyle(style);
    } else if (style->family == kOdfFamilyText && s.part == kOdfPartStyles) {
        RegisterTextStyle(style);
    }
}

bool IsPropertiesElement(int id) {
    switch (id) {
    case kOdfEStyleProperties:
    case kOdfEStyleParagraphProperties:
    case kOdfEStyleTextProperties:
    case kOdfEStylePageLayoutProperties:
    case kOdfEStyleTableProperties:
    case kOdfEStyleTableColumnProperties:
    case kOdfEStyleTableCellProperties:
    case kOdfEStyleTableRowProperties:
    case kOdfEStyleGraphicProperties:
    case kOdfEStyleHeaderFooterProperties:
    case kOdfEStyleListLevelProperties:
    case kOdfEStyleSectionProperties: return true;
    default: return false;
    }
}

// "style:header" and its kin: a story of the master page being read.
void StartHeaderFooter(int id) {
    OpenDocumentParse& s = OdfState();
    OdfStyle* master = CurrentStyle();
    if (!master || master->family != kOdfFamilyMasterPage) {
        ++s.skipDepth;
        return;
    }
    Story** slot = id == kOdfEStyleHeader       ? &master->header
                   : id == kOdfEStyleHeaderLeft ? &master->headerLeft
                   : id == kOdfEStyleFooter     ? &master->footer
                                                : &master->footerLeft;
    if (*slot) DeleteStory(*slot);
    *slot = NewStory(s.document, kStoryFrame, nullptr, 0);
    s.savedPart = s.part;
    s.part = kOdfPartBody;
    s.listDepth = 0;
    s.inHeaderFooter = kOdfInHeaderFooter | (id == kOdfEStyleFooter || id == kOdfEStyleFooterLeft ? kOdfInFooter : 0) |
                       (id == kOdfEStyleHeaderLeft || id == kOdfEStyleFooterLeft ? kOdfInLeftPages : 0);
    s.headerFooterMaster = s.currentStyle;
    EnterOdfStory(*slot);
    s.headerFooterLevel = s.targetLevel;
    if (!*slot) ++s.skipDepth;
}

bool IsHeaderFooter(int id) {
    return id == kOdfEStyleHeader || id == kOdfEStyleFooter || id == kOdfEStyleHeaderLeft || id == kOdfEStyleFooterLeft;
}

void XMLCALL OdfEndElement(void*, const char* name);

void XMLCALL OdfStartElement(void* parser, const char* name, const char** attributes) {
    OpenDocumentParse& s = OdfState();
    if (s.stoppedTooDeep) return;
    if (s.elementDepth >= kOdfMaxElementDepth) {
        // What was read stays: the open elements end here, as if the
        // member ended.
        XML_StopParser(static_cast<XML_Parser>(parser), XML_FALSE);
        while (s.elementDepth > 0) OdfEndElement(parser, "");
        s.stoppedTooDeep = 1;
        LogHook(L"Elements nested too deep: the rest of the member is left out\n");
        return;
    }
    const int id = FindOdfElement(name);
    if (id < 0) {
        wchar_t note[300];
        swprintf(note, 300, L"Element unknown <%hs>\n", name);
        LogHook(note);
    }
    ++s.elementDepth;
    if (auto* node = static_cast<OdfElementNode*>(AllocMem(sizeof(OdfElementNode), 0))) {
        node->id = id;
        node->depth = s.elementDepth;
        node->next = s.elementStack;
        s.elementStack = node;
    }
    if (s.skipAnnotation > 0) {
        if (id == kOdfEOfficeAnnotation) ++s.skipAnnotation;
        return;
    }
    if (s.skipDepth > 0) {
        ++s.skipDepth;
        return;
    }
    switch (id) {
    case kOdfEOfficeMasterStyles: s.part = kOdfPartMaster; break;
    case kOdfEOfficeAutomaticStyles: s.part = kOdfPartAutomatic; break;
    case kOdfEOfficeDocumentStyles:
    case kOdfEOfficeStyles: s.part = kOdfPartStyles; break;
    case kOdfEOfficeFontDecls:
    case kOdfEOfficeFontFaceDecls: s.part = kOdfPartFonts; break;
    case kOdfEOfficeBody:
        s.part = kOdfPartBody;
        s.listDepth = 0;
        // Paragraphs without a style of their own take the body's format,
        // not that of the last style read.
        if (s.currentTarget && s.currentTarget->story == &s.document->body)
            s.currentTarget->paraFormat = s.document->body.first ? s.document->body.first->paraFormat : 0;
        break;
    case kOdfEOfficeMeta: s.part = kOdfPartMeta; break;
    default:
        if (IsHeaderFooter(id) && s.unknownDepth == 0) {
            StartHeaderFooter(id);
            return;
        }
        break;
    }
    if (id < 0) ++s.unknownDepth;
    if (s.part == kOdfPartNone || s.unknownDepth > 0) return;
    ResolveOdfAttributes(attributes);
    if (s.part <= kOdfPartFonts) OdfStyleElementStart(id, attributes);
    else OdfContentElementStart(id, attributes);
    ForgetOdfAttributes();
}

void XMLCALL OdfEndElement(void*, const char* name) {
    OpenDocumentParse& s = OdfState();
    if (s.stoppedTooDeep) return;
    // The element's node holds its id; an element whose node could not be
    // made is looked up again and takes no other element's node.
    OdfElementNode* own = s.elementStack && s.elementStack->depth == s.elementDepth ? s.elementStack : nullptr;
    --s.elementDepth;
    const int id = own ? own->id : FindOdfElement(name);
    if (s.skipAnnotation > 0) {
        if (id == kOdfEOfficeAnnotation) --s.skipAnnotation;
    } else if (s.skipDepth > 0) {
        --s.skipDepth;
    } else {
        if (IsHeaderFooter(id) && s.unknownDepth == 0) {
            EnterOdfStory(nullptr);
            s.part = s.savedPart;
            s.inHeaderFooter = 0;
        } else {
            if (id == kOdfEOfficeBody || id == kOdfEOfficeAutomaticStyles) s.part = kOdfPartNone;
            if (id < 0 && s.unknownDepth > 0) --s.unknownDepth;
            if (s.part != kOdfPartNone && s.unknownDepth == 0 && id >= 0) {
                if (s.part <= kOdfPartFonts) OdfStyleElementEnd(id);
                else OdfContentElementEnd(id);
            }
        }
    }
    if (own) {
        s.elementStack = own->next;
        FreeMem(own);
    }
}

// Elements in a paragraph whose content is the text they show: the
// field-like elements the import keeps no field for (their last result).
bool ShowsItsText(int id) {
    switch (id) {
    case kOdfETextP:
    case kOdfETextH:
    case kOdfETextSpan:
    case kOdfETextA:
    case kOdfETextAlphabeticalIndexMarkStart:
    case kOdfETextBibliographyMark:
    case kOdfETextDropDown:
    case kOdfETextTextInput:
    case kOdfETextUserFieldGet:
    case kOdfETextPrintDate:
    case kOdfETextPrintTime:
    case kOdfETextModificationDate:
    case kOdfETextModificationTime:
    case kOdfETextCreator:
    case kOdfETextNoteRef: return true;
    default: return false;
    }
}

// Unknown elements right inside a paragraph read (fields, sequences,
// database columns) show their content as text: the id of the paragraph
// element they stand in, or -1 when they stand anywhere else.
int ParagraphAroundUnknownElements() {
    OpenDocumentParse& s = OdfState();
    int unknown = 0;
    const OdfElementNode* n = s.elementStack;
    for (; n && n->id < 0 && n->next; n = n->next) ++unknown;
    // Every unknown element open must be one of these, so that the
    // paragraph was read.
    if (!n || unknown == 0 || unknown != s.unknownDepth) return -1;
    return ShowsItsText(n->id) && n->id != kOdfETextDropDown ? n->id : -1;
}

void XMLCALL OdfCharacterData(void*, const char* bytes, int length) {
    OpenDocumentParse& s = OdfState();
    if (s.skipDepth > 0 || s.skipAnnotation > 0 || length <= 0 || s.stoppedTooDeep) return;
    if (length == 1 && bytes[0] == '\n') return;
    int top = TopElement();
    if (s.unknownDepth > 0) {
        if (s.part != kOdfPartBody) return;
        top = ParagraphAroundUnknownElements();
        if (top < 0) return;
    }
    if (s.part != kOdfPartBody && s.part != kOdfPartMeta && top != kOdfENumberText) return;
    // Link text goes in place, so that it keeps its order with the spans
    // inside the link.
    if (ShowsItsText(top)) {
        AppendOdfUtf8Text(&s.paragraphText, bytes, length, 1);
        if (s.collectIndexText) AppendOdfUtf8Text(&s.indexText, bytes, length, 0);
    } else if (top >= 0 && top != kOdfEOfficeBody && top != kOdfEOfficeText) {
        AppendOdfUtf8Text(&s.elementText, bytes, length, 0);
    }
}

// The member is inflated straight into the parser's own buffer and parsed
// in one call: the parser then counts no line and column positions over
// the text, which it does at the end of every call that is not the last.
struct MemberFeed {
    XML_Parser parser;
    uint8_t* room;
};

uint8_t* ParserRoom(void* context, int size) {
    auto* feed = static_cast<MemberFeed*>(context);
    feed->room = static_cast<uint8_t*>(XML_GetBuffer(feed->parser, size));
    return feed->room;
}

bool FeedParser(void* context, const uint8_t* bytes, int count, bool last) {
    auto* feed = static_cast<MemberFeed*>(context);
    if (bytes && bytes == feed->room) return XML_ParseBuffer(feed->parser, count, last) != XML_STATUS_ERROR;
    return XML_Parse(feed->parser, reinterpret_cast<const char*>(bytes), count, last) != XML_STATUS_ERROR;
}

// Feeds one member of the package to the parser as it inflates; false on
// a parse error or damaged data (a missing member is no error).
bool ParseMember(XML_Parser parser, ZipPackage* package, const char* member, bool* found) {
    MemberFeed feed{parser, nullptr};
    OpenDocumentParse& s = OdfState();
    s.stoppedTooDeep = 0;
    const int read = ReadZipEntry(package, member, ZipEntryReader{FeedParser, ParserRoom, &feed});
    *found = read != 0 || s.stoppedTooDeep;
    const bool whole = read >= 0 || s.stoppedTooDeep;
    s.stoppedTooDeep = 0;
    return whole;
}

void InstallHandlers(XML_Parser parser) {
    XML_UseParserAsHandlerArg(parser);
    XML_SetElementHandler(parser, OdfStartElement, OdfEndElement);
    XML_SetCharacterDataHandler(parser, OdfCharacterData);
    // Entities may not blow the document up: the file's own entities are
    // expanded within expat's limits, external ones are never loaded.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, kMaxEntityAmplification);
}

void FreeParseState(XML_Parser parser) {
    OpenDocumentParse& s = OdfState();
    while (OdfElementNode* top = s.elementStack) {
        s.elementStack = top->next;
        FreeMem(top);
    }
    // Stories still entered (a member that broke off) are left.
    while (s.targetOverflow > 0 || s.targets[s.targetLevel].firstParagraph) {
        const int level = s.targetLevel;
        const int overflow = s.targetOverflow;
        EnterOdfStory(nullptr);
        if (level == 0 && overflow == 0) break;
    }
    // Cell stories go with their tables, once no target holds them.
    FreeOdfTables();
    FreeOdfShapes();
    FreeOdfChangedRegions();
    FreeOdfStyles();
    FreeReferenceNames();
    FreeOdfTextBuffer(&s.indexText);
    if (s.tocTabs) FreeMem(s.tocTabs);
    s.tocTabs = nullptr;
    FreeOdfTextBuffer(&s.paragraphText);
    FreeOdfTextBuffer(&s.elementText);
    if (parser) XML_ParserFree(parser);
}

// A folder of its own under the temporary folder, named with the prefix.
bool MakePackageFolder(wchar_t* folder) {
    if (!MakeTempFileName(L"OOO", folder)) return false;
    DeleteFileW(folder);
    return CreateDirectoryW(folder, nullptr) != 0;
}

}  // namespace

void AddOdfTabStop(TabList** list, const char** attributes) {
    if (!*list) return;
    TabStop stop{};
    const int32_t position = GetOdfLengthAttribute(attributes, kOdfAStylePosition, 0, nullptr);
    stop.position = int16_t(position > 32767 ? 32767 : position < 0 ? 0 : position);
    const char* type = FindOdfAttributeValue(attributes, kOdfAStyleType);
    stop.kind = uint8_t(OdfValueIs(type, "center") ? 2 : OdfValueIs(type, "right") ? 1 : OdfValueIs(type, "char") ? 3 : 0);
    const char* leader = FindOdfAttributeValue(attributes, kOdfAStyleLeaderStyle);
    stop.leader = uint8_t(OdfValueIs(leader, "solid") || OdfValueIs(leader, "wave")            ? 1
                          : OdfValueIs(leader, "dash") || OdfValueIs(leader, "long-dash") ||
                                    OdfValueIs(leader, "dot-dash")                               ? 2
                          : OdfValueIs(leader, "dotted") || OdfValueIs(leader, "dot-dot-dash") ? 3
                                                                                               : 0);
    if (TabList* grown = AddTabStop(*list, &stop, kTabKeepExisting)) *list = grown;
}

void OdfStyleElementStart(int id, const char** attributes) {
    OpenDocumentParse& s = OdfState();
    const int common = s.part == kOdfPartStyles ? 1 : 0;
    int read = -2;
    switch (id) {
    case kOdfEStyleDefaultStyle: read = ReadOdfStyle(attributes, 1, common, 0); break;
    case kOdfEStyleStyle: read = ReadOdfStyle(attributes, 0, common, 0); break;
    case kOdfEStyleFontDecl:
    case kOdfEStyleFontFace: read = ReadOdfStyle(attributes, 0, 0, kOdfFamilyFontDecl); break;
    case kOdfEStylePageMaster:
    case kOdfEStylePageLayout: read = ReadOdfStyle(attributes, 0, common, kOdfFamilyPageLayout); break;
    case kOdfEStyleMasterPage: read = ReadOdfStyle(attributes, 0, common, kOdfFamilyMasterPage); break;
    case kOdfENumberDateStyle:
    case kOdfENumberTimeStyle: read = ReadOdfStyle(attributes, 0, common, kOdfFamilyDateStyle); break;
    case kOdfEDrawGradient: read = ReadOdfStyle(attributes, 0, common, kOdfFamilyGradient); break;
    case kOdfEDrawFillImage: read = ReadOdfStyle(attributes, 0, common, kOdfFamilyFillImage); break;
    case kOdfEStyleTabStops: StartTabStops(); break;
    case kOdfEStyleTabStop:
        if (s.currentTarget) AddOdfTabStop(&s.currentTarget->tabs, attributes);
        break;
    case kOdfETextListStyle:
    case kOdfETextList:
    case kOdfETextOutlineStyle:
        if (id == kOdfETextListStyle) s.listLevelsRead = 0;
        GetOdfStringAttribute(attributes, kOdfAStyleName, id == kOdfETextOutlineStyle ? L"Outline" : L"List",
                              s.listStyleName, kOdfListStyleNameUnits);
        break;
    case kOdfETextListLevelStyleBullet: read = ReadOdfListLevelStyle(attributes, kOdfFamilyListBullet); break;
    case kOdfETextListLevelStyleImage: read = ReadOdfListLevelStyle(attributes, kOdfFamilyListImage); break;
    case kOdfETextListLevelStyleNumber: read = ReadOdfListLevelStyle(attributes, kOdfFamilyListNumber); break;
    case kOdfETextOutlineLevelStyle: read = ReadOdfListLevelStyle(attributes, kOdfFamilyListOutline); break;
    case kOdfEStyleColumns: StartColumns(attributes); break;
    case kOdfEStyleColumn: ReadColumn(attributes); break;
    case kOdfEStyleHeaderStyle:
    case kOdfEStyleFooterStyle: s.headerFooterStyleKind = id; break;
    case kOdfEStyleListLevelLabelAlignment: ReadOdfListLabelAlignment(CurrentStyle(), attributes); break;
    case kOdfEStyleFootnoteSep: ReadOdfFootnoteSeparator(CurrentStyle(), attributes); break;
    case kOdfENumberYear:
    case kOdfENumberMonth:
    case kOdfENumberDay:
    case kOdfENumberDayOfWeek:
    case kOdfENumberHours:
    case kOdfENumberMinutes:
    case kOdfENumberSeconds:
        ReadOdfDateStyle(CurrentStyle(), id, OdfValueIs(FindOdfAttributeValue(attributes, kOdfANumberStyle), "long"),
                         id == kOdfENumberMonth && OdfValueIs(FindOdfAttributeValue(attributes, kOdfANumberTextual), "true"),
                         nullptr, 0);
        break;
    case kOdfETextNotesConfiguration:
    case kOdfETextFootnotesConfiguration:
    case kOdfETextEndnotesConfiguration: ReadOdfNumbering(attributes, id); break;
    default:
        if (IsPropertiesElement(id)) ReadOdfProperties(CurrentStyle(), attributes);
        break;
    }
    if (read != -2) s.currentStyle = read;
}

void OdfStyleElementEnd(int id) {
    OpenDocumentParse& s = OdfState();
    switch (id) {
    case kOdfEStyleStyle:
    case kOdfEStyleDefaultStyle: EndStyle(); break;
    case kOdfEStyleTabStops: EndTabStops(); break;
    case kOdfEStyleColumns: EndColumns(); break;
    case kOdfETextListStyle:
        if (!s.listLevelsRead) DefineDefaultOdfListLevels();
        s.listLevelsRead = 1;
        break;
    case kOdfENumberText:
        ReadOdfDateStyle(CurrentStyle(), id, 0, 0, reinterpret_cast<const wchar_t*>(s.elementText.text),
                         s.elementText.length);
        break;
    case kOdfEStyleMasterPage:
        if (OdfStyle* master = CurrentStyle(); master && master->family == kOdfFamilyMasterPage &&
                                               std::wcscmp(master->name, L"Standard") == 0)
            BuildOdfSection(master, 1, nullptr, nullptr);
        break;
    default: break;
    }
    s.elementText.length = 0;
}

bool GiveOdfFormatDefaults(Document* doc, ParaFormat* format) {
    // Words are not broken unless fo:hyphenate asks for it.
    format->flags = uint16_t(format->flags & ~0xC);
    CharFormat mark = OdfMarkFormat(*format);
    mark.westernSize = mark.asianSize = mark.complexSize = 200;
    const int markIndex = FindOrAddCharFormat(doc, &mark, -1);
    if (markIndex < 0) return false;
    format->markFormat = int16_t(markIndex);
    return true;
}

namespace {

// The format's own text size, 12 pt, and its paragraphs without
// hyphenation, where the file gives neither: the document's default
// style, which styles without a parent start from.
void SetOdfFormatDefaults(Document* doc) {
    if (doc->paraStyles.count <= 0) return;
    ParagraphStyle normal = doc->paraStyles.items[0];
    if (normal.paraFormat < 0 || normal.paraFormat >= doc->paraFormats.count) return;
    ParaFormat format = doc->paraFormats.items[normal.paraFormat];
    if (!GiveOdfFormatDefaults(doc, &format)) return;
    const int formatIndex = FindOrAddParaFormat(doc, &format, -1);
    if (formatIndex < 0) return;
    normal.paraFormat = int16_t(formatIndex);
    AddParagraphStyle(doc, &normal);
}

}  // namespace

int ImportOpenDocument(Document* doc, const wchar_t* path) {
    if (!doc || !path) return 0;
    // A package begins with its first entry's header; an archive found
    // anywhere else in a file (behind a program, say) is none.
    ZipPackage package;
    if (!OpenZipPackage(path, &package)) return 0;
    if (!ZipPackageBeginsWith(&package, "PK", 2)) {
        CloseZipPackage(&package);
        return 0;
    }

    OpenDocumentParse& s = OdfState();
    std::memset(static_cast<void*>(&s), 0, sizeof s);
    s.currentStyle = -1;
    s.outlineListStyle = 0;
    s.currentMasterPage = -1;
    s.headerFooterStyleKind = -1;
    s.tocEntryStyle = -1;
    // Pictures and embedded objects are read as files: only a package that
    // holds some gets a folder.
    bool unpacked = true;
    if (HasWantedZipEntry(&package, kFileMembers))
        unpacked = MakePackageFolder(s.packageFolder) && ExtractZipEntries(&package, s.packageFolder, kFileMembers);
    SelectDocumentColours(&doc->colours);
    int result = 0;
    XML_Parser parser = nullptr;
    if (unpacked && MakeDefaultPageFormat(doc, nullptr) >= 0 && (parser = XML_ParserCreate(nullptr)) != nullptr) {
        InstallHandlers(parser);
        InitOdfTextBuffer(&s.elementText);
        InitOdfTextBuffer(&s.paragraphText);
        s.document = doc;
        SetOdfFormatDefaults(doc);
        doc->compatibilityFlags |= kCompatibilityFlags;
        EnterOdfStory(&doc->body);
        ClearOdfCharProperties(&s.paragraphCharProperties);
        ClearOdfCharProperties(&s.runCharProperties);
        if (auto* bottom = static_cast<OdfElementNode*>(AllocMem(sizeof(OdfElementNode), 0))) {
            bottom->id = -1;
            bottom->depth = 0;
            bottom->next = nullptr;
            s.elementStack = bottom;
            s.currentStyle = 0;
            bool found = false;
            ParseMember(parser, &package, "meta.xml", &found);
            ++doc->tracking.editCycle;
            XML_ParserReset(parser, nullptr);
            InstallHandlers(parser);
            ClearOdfCharProperties(&s.paragraphCharProperties);
            ClearOdfCharProperties(&s.runCharProperties);
            ParseMember(parser, &package, "styles.xml", &found);
            XML_ParserReset(parser, nullptr);
            InstallHandlers(parser);
            s.part = kOdfPartNone;
            s.unknownDepth = s.skipDepth = s.skipAnnotation = 0;
            s.paragraphCount[s.targetLevel] = 0;
            const bool parsed = ParseMember(parser, &package, "content.xml", &found);
            if (parsed && found) {
                while (s.targetLevel > 0 || s.targetOverflow > 0) EnterOdfStory(nullptr);
                EnterOdfStory(nullptr);
                LinkOdfTextFrames();
                FinishOdfDrawingObjects();
                SetOdfDocumentNoteSettings();
                doc->detectedFormat = kFormatOpenDocument;
                doc->optionsA = kImportedOption;
                result = 1;
            }
        }
    }
    FreeParseState(parser);
    CloseZipPackage(&package);
    if (s.packageFolder[0]) DeleteFolderTree(s.packageFolder);
    return result;
}
