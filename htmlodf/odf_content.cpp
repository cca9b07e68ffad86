// The body side of the OpenDocument element dispatch (also header and
// footer content): paragraphs and headings with their styles, spaces,
// tabs, line breaks, hyperlinks, spans, sections, lists, page fields and
// the fields shown as their text. Content whose own handlers this import
// does not have (notes, annotations, tracked-change regions, frames and
// shapes) is left out whole, so that its paragraphs never run into the
// paragraph around it.
#include <cstring>
#include <cwchar>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docstruct/field_record.h"
#include "htmlodf/odf_parse.h"
#include "htmlodf/odf_vocabulary.h"
#include "view/hyperlink_table.h"

namespace {

constexpr int kHyperlinkId = 19;
constexpr uint32_t kSectionBreakFlag = 0x10;
// A paragraph is cut once its text grows past this many units, so that a
// document without paragraph breaks still fits the model's paragraphs.
constexpr int kParagraphSplitUnits = 16000;
constexpr int kMaxSpaces = 1024;

OpenDocumentParse& S() { return OdfState(); }

// Ends a paragraph that grew too long; the next part starts with the
// character properties in force.
void SplitLongParagraph() {
    OpenDocumentParse& s = S();
    if (s.paragraphText.length <= kParagraphSplitUnits) return;
    EndOdfParagraph();
    s.runCharProperties = s.paragraphCharProperties;
}

void AppendUnits(const uint16_t* units, int n) {
    AppendOdfText(&S().paragraphText, units, n, 0, 1);
    SplitLongParagraph();
}

void AppendUnit(uint16_t unit) { AppendUnits(&unit, 1); }

void StartParagraph(const char** attributes) {
    OpenDocumentParse& s = S();
    if (FindOdfAttributeValue(attributes, kOdfATextLevel)) s.headingLevel = GetOdfIntAttribute(attributes, kOdfATextLevel, 0);
    wchar_t name[129];
    if (GetOdfStringAttribute(attributes, kOdfATextStyleName, L"", name, 129)) {
        ApplyOdfNamedStyle(name, kOdfFamilyParagraph, 1, 0);
    } else if (s.currentTarget) {
        const Document* doc = s.document;
        const int f = s.currentTarget->paraFormat < doc->paraFormats.count ? s.currentTarget->paraFormat : 0;
        SetOdfParagraphCharProperties(OdfMarkFormat(doc->paraFormats.items[f]));
    }
    s.headingLevel = 0;
}

void StartHyperlink(const char** attributes) {
    OpenDocumentParse& s = S();
    HyperlinkTableEntry entry;
    std::memset(&entry, 0, sizeof entry);
    entry.kind = 5;
    wchar_t text[kLinkAddressUnits + 1];
    GetOdfStringAttribute(attributes, kOdfAXlinkHref, L"", text, kLinkAddressUnits + 1);
    // "#name" is a place in this document.
    if (text[0] == '#') SetLinkField(entry.location, kLinkLocationUnits, text + 1);
    else SetLinkField(entry.address, kLinkAddressUnits, text);
    GetOdfStringAttribute(attributes, kOdfAOfficeName, L"", text, kLinkNameUnits + 1);
    SetLinkField(entry.name, kLinkNameUnits, text);
    s.elementText.length = 0;
    const int index = entry.address[0] || entry.location[0] ? FindOrAddHyperlink(s.document, &entry) : 0;
    s.hyperlinkOpen = index > 0 ? index : 0;
    if (s.hyperlinkOpen) AppendOdfFormatInstruction(&s.paragraphText, kHyperlinkId, s.hyperlinkOpen);
    // A link's own character style (the colour links are shown in) holds
    // for its text as a span's would.
    wchar_t style[129];
    s.linkStylePushed = 0;
    if (GetOdfStringAttribute(attributes, kOdfATextStyleName, L"", style, 129)) {
        const int before = s.spanDepth;
        ApplyOdfNamedStyle(style, kOdfFamilyText, 1, 1);
        s.linkStylePushed = s.spanDepth > before;
    }
}

void EndHyperlink() {
    OpenDocumentParse& s = S();
    AppendOdfText(&s.paragraphText, s.elementText.text, s.elementText.length, 0, 1);
    s.elementText.length = 0;
    if (s.hyperlinkOpen) AppendOdfFormatInstruction(&s.paragraphText, kHyperlinkId, 0);
    s.hyperlinkOpen = 0;
    if (s.linkStylePushed) ApplyOdfNamedStyle(nullptr, kOdfFamilyText, 0, 0);
    s.linkStylePushed = 0;
    SplitLongParagraph();
}

int PageNumberStyle(const char** attributes) {
    const char* format = FindOdfAttributeValue(attributes, kOdfAStyleNumFormat);
    if (format && std::strcmp(format, "I") == 0) return 1;
    if (format && std::strcmp(format, "i") == 0) return 2;
    return 0;
}

void EndField() {
    OpenDocumentParse& s = S();
    if (s.fieldKind == 1 || s.fieldKind == 14) {
        uint16_t record[64];
        int size = 64;
        const int made = s.fieldKind == 1 ? MakePageNumberField(record, &size, 0, s.fieldFormat)
                                          : MakeNumberStyleField(record, &size, -1, 0, s.fieldFormat);
        if (made) AppendUnits(record, size);
    } else {
        // Shown as the text the document holds for it.
        AppendUnits(s.elementText.text, s.elementText.length);
    }
    s.elementText.length = 0;
    s.fieldKind = 0;
}

bool IsTextField(int id) {
    switch (id) {
    case kOdfETextSenderFirstname:
    case kOdfETextSenderLastname:
    case kOdfETextSenderInitials:
    case kOdfETextSenderTitle:
    case kOdfETextSenderPosition:
    case kOdfETextSenderEmail:
    case kOdfETextSenderPhonePrivate:
    case kOdfETextSenderFax:
    case kOdfETextSenderCompany:
    case kOdfETextSenderPhoneWork:
    case kOdfETextSenderStreet:
    case kOdfETextSenderCity:
    case kOdfETextSenderPostalCode:
    case kOdfETextSenderCountry:
    case kOdfETextSenderStateOrProvince:
    case kOdfETextAuthorName:
    case kOdfETextAuthorInitials:
    case kOdfETextTitle:
    case kOdfETextSubject:
    case kOdfETextInitialCreator:
    case kOdfETextKeywords:
    case kOdfETextDescription:
    case kOdfETextChapter:
    case kOdfETextFileName:
    case kOdfETextTemplateName:
    case kOdfETextDate:
    case kOdfETextTime:
    case kOdfETextCreationDate:
    case kOdfETextCreationTime:
    case kOdfETextReferenceRef:
    case kOdfETextBookmarkRef: return true;
    default: return false;
    }
}

}  // namespace

bool IsSkippedOdfContent(int id) {
    switch (id) {
    case kOdfETextFootnote:
    case kOdfETextEndnote:
    case kOdfETextNote:
    case kOdfEOfficeAnnotation:
    case kOdfETextTrackedChanges:
    case kOdfEDrawFrame:
    case kOdfEDrawTextBox:
    case kOdfEDrawRect:
    case kOdfEDrawEllipse:
    case kOdfEDrawLine:
    case kOdfEDrawPath:
    case kOdfEDrawPolyline:
    case kOdfEDrawPolygon:
    case kOdfEDrawCircle:
    case kOdfEDrawConnector:
    case kOdfEDrawG:
    case kOdfEDrawCaption:
    case kOdfEDrawCustomShape:
    case kOdfEDrawMeasure:
    case kOdfEDrawControl:
    case kOdfEOfficeForms:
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

void OdfContentElementStart(int id, const char** attributes) {
    OpenDocumentParse& s = S();
    if (IsSkippedOdfContent(id)) {
        ++s.skipDepth;
        return;
    }
    if (IsTextField(id)) {
        s.fieldKind = -1;
        s.elementText.length = 0;
        return;
    }
    switch (id) {
    case kOdfETextP:
    case kOdfETextH: StartParagraph(attributes); break;
    case kOdfETextS: {
        int n = FindOdfAttributeValue(attributes, kOdfATextC) ? GetOdfIntAttribute(attributes, kOdfATextC, 1) : 1;
        if (n > kMaxSpaces) n = kMaxSpaces;
        for (int i = 0; i < n; ++i) AppendUnit(' ');
        break;
    }
    case kOdfETextTabStop:
    case kOdfETextTab: AppendUnit('\t'); break;
    case kOdfETextLineBreak: AppendUnit('\n'); break;
    case kOdfETextA: StartHyperlink(attributes); break;
    case kOdfETextSpan: {
        wchar_t name[129];
        int pushed = 0;
        if (GetOdfStringAttribute(attributes, kOdfATextStyleName, L"", name, 129)) {
            const int before = s.spanDepth;
            ApplyOdfNamedStyle(name, kOdfFamilyText, 1, 1);
            pushed = s.spanDepth > before;
        }
        if (s.spanNesting < kOdfSpanDepth) s.spanPushed[s.spanNesting] = uint8_t(pushed);
        ++s.spanNesting;
        break;
    }
    case kOdfETextSection: {
        wchar_t name[129];
        if (GetOdfStringAttribute(attributes, kOdfATextStyleName, L"", name, 129))
            ApplyOdfNamedStyle(name, kOdfFamilySection, 1, 0);
        break;
    }
    case kOdfETextListItem: ++s.listDepth; break;
    case kOdfETextListHeader:
        s.inListHeader = 1;
        ++s.listDepth;
        break;
    case kOdfETextTableOfContent: s.inTableOfContent = 1; break;
    case kOdfETextPageNumber:
    case kOdfETextPageCount:
        s.fieldKind = id == kOdfETextPageNumber ? 1 : 14;
        s.fieldFormat = PageNumberStyle(attributes);
        s.elementText.length = 0;
        break;
    default: break;
    }
}

void OdfContentElementEnd(int id) {
    OpenDocumentParse& s = S();
    if (IsTextField(id) || id == kOdfETextPageNumber || id == kOdfETextPageCount) {
        EndField();
        return;
    }
    switch (id) {
    case kOdfETextP:
    case kOdfETextH: EndOdfParagraph(); break;
    case kOdfETextA: EndHyperlink(); return;
    case kOdfETextSpan:
        if (s.spanNesting > 0) {
            --s.spanNesting;
            // Only a span that found its style restores what it changed.
            if (s.spanNesting < kOdfSpanDepth && s.spanPushed[s.spanNesting])
                ApplyOdfNamedStyle(nullptr, kOdfFamilyText, 0, 0);
        }
        break;
    case kOdfETextSection:
        s.pendingParagraphFlags |= kSectionBreakFlag;
        s.pendingPageFormat = 0;
        s.pendingSection = -1;
        s.pendingApply = 1;
        break;
    case kOdfETextListItem:
        if (s.listDepth > 0) --s.listDepth;
        break;
    case kOdfETextListHeader:
        s.inListHeader = 0;
        if (s.listDepth > 0) --s.listDepth;
        break;
    case kOdfETextTableOfContent: s.inTableOfContent = 0; break;
    default: break;
    }
    s.elementText.length = 0;
}
