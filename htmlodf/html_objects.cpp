// Pictures and form controls of the HTML import, and the one rule by
// which the page's local files are found: img elements become picture
// frames in the text, text inputs and text areas text boxes, check boxes
// check-box fields and select elements drop-down fields.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "base/int_math.h"
#include "base/code_pages.h"
#include "base/memory.h"
#include "base/paths.h"
#include "base/string_functions.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/section.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "drawing/body_drawing_page.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/picture_frame.h"
#include "layout/line_floats.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "shapes/inline_picture_frame.h"
#include "shapes/shape_factory.h"
#include "shapes/frame_style.h"
#include "shapes/text_box_shape.h"
#include "htmlodf/base64_text.h"
#include "htmlodf/html_reader.h"
#include "pictures/linked_picture_path.h"
#include "pictures/picture_record.h"

namespace {

constexpr int kDefaultPictureUnits = 4725;
constexpr int kPictureWithoutSizePixels = 40;
constexpr int kNameUnits = 33;
constexpr int kValueUnits = 100;

// A picture attribute: digits and "%" in its first seven characters.
bool ReadPictureNumber(const wchar_t* value, int* number, bool* percent) {
    if (!value || !value[0]) return false;
    for (int i = 0; i < 7 && value[i]; ++i)
        if (!((value[i] >= '0' && value[i] <= '9') || value[i] == '%')) return false;
    *percent = std::wcschr(value, L'%') != nullptr;
    long n = std::wcstol(value, nullptr, 10);
    *number = int(n < 0 ? 0 : n > 100000 ? 100000 : n);
    return true;
}

// The text area of the first section: a picture larger than it is scaled
// down to fit, as the other readers place their pictures.
void FitToTextArea(Document* doc, int32_t* width, int32_t* height) {
    if (doc->sections.count <= 0) return;
    const Section& s = doc->sections.items[0];
    const int32_t areaWidth = s.pageWidth - s.marginLeft - s.marginRight - s.gutter;
    const int32_t areaHeight = s.pageHeight - s.marginTop - s.marginBottom;
    int scale = 100;
    if (areaWidth > 0 && *width > areaWidth) scale = MulDivRound(areaWidth, 100, *width);
    if (areaHeight > 0 && *height > areaHeight) {
        const int vertical = MulDivRound(areaHeight, 100, *height);
        if (vertical < scale) scale = vertical;
    }
    if (scale < 100) {
        *width = MulDivRound(*width, scale, 100);
        *height = MulDivRound(*height, scale, 100);
    }
    if (*width < 1) *width = 1;
    if (*height < 1) *height = 1;
}

}  // namespace

namespace {

int FloatSideOf(HtmlReader* r, int tagId, const HtmlTagRecord* tag, bool byAlign) {
    int side = 0;
    const wchar_t* classes = nullptr;
    const wchar_t* style = nullptr;
    for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i) {
        const wchar_t* value = tag->attrValue[i];
        if (!value) continue;
        const int id = FindHtmlAttribute(tag->attrName[i]);
        if (id == kAttrAlign && byAlign) {
            const int align = FindHtmlKeyword(kAttrAlign, value);
            if (align == 0 || align == 1) side = align + 1;
        } else if (id == kAttrClass) {
            classes = value;
        } else if (id == kAttrStyle) {
            style = value;
        }
    }
    if (const int ruled = HtmlRuleFloat(r, tagId, classes); ruled >= 0) side = ruled;
    if (style) {
        HtmlStyleProps own;
        std::memset(static_cast<void*>(&own), 0, sizeof own);
        std::wstring text(style);
        ApplyCssDeclarations(r, tagId, text.data(), &own);
        if (own.set & kPropFloat) side = own.floatSide;
    }
    return side;
}

}  // namespace

int HtmlFloatSide(HtmlReader* r, int tagId, const HtmlTagRecord* tag) { return FloatSideOf(r, tagId, tag, true); }

namespace {

// The index the body's next paragraph will have: the chain is counted on
// from where the last count stopped, so a page of many floats costs one
// walk of its body.
int NextBodyParagraphIndex(HtmlReader* r) {
    Paragraph* p = r->countedTo ? r->countedTo->next : r->document->body.first;
    for (; p; p = p->next) {
        r->countedTo = p;
        ++r->countedParagraphs;
    }
    return r->countedParagraphs;
}

// The least height of a float's box before its text has been measured.
constexpr int32_t kMinimumFloatHeight = 94;

// The document option under which the layout keeps an object's wrap
// distances free of text.
constexpr uint32_t kLayoutKeepsWrapDistances = 0x0010;

// A picture that floats to a side of the body's column: the frame goes to
// the body's drawing page with a host that the layout places at the top
// of the paragraph it stands in, at the column's left or right edge, the
// text wrapping around its box; hspace and vspace keep the text away.
// False when it cannot be placed so (it then stays in the line).
bool FloatHtmlPicture(HtmlReader* r, DrawingInlineObject* object, int side, int hspace, int vspace) {
    Document* doc = r->document;
    DrawObject* frame = object->drawObject;
    DrawingPage* page = frame ? BodyDrawingPage(doc) : nullptr;
    if (!page) return false;
    const int32_t size[2] = {object->width, object->height};
    FrameObject* host = CreateFrameObject(doc, size, kObjectHostItem, 0);
    if (!host) return false;
    host->width = object->width;
    host->height = object->height;
    host->placementFlags = kHostAllPending | kWrapSquare;
    host->placementParagraph = NextBodyParagraphIndex(r);
    // hspace and vspace are margins: the picture stands that far from the
    // column's edge and from its paragraph's top, its wrap box reaching
    // back to them.
    host->horizontalSpec[0] = side == 1 ? kAlignStart : kAlignEnd;
    host->horizontalSpec[1] = kRefColumn;
    host->horizontalSpec[2] = hspace > 0 ? hspace : 0;
    host->verticalSpec[0] = kAlignStart;
    host->verticalSpec[1] = kRefAnchor;
    host->verticalSpec[2] = vspace > 0 ? vspace : 0;
    host->flags |= kObjectInFrontOfText;
    const int32_t distances[4] = {hspace, vspace, hspace, vspace};
    for (int i = 0; i < 4; ++i) {
        host->wrapDistances[i] = int16_t(distances[i] < 0 ? 0 : distances[i] > 32000 ? 32000 : distances[i]);
        frame->wrapDistances[i] = host->wrapDistances[i];
    }
    // hspace and vspace count only where the layout keeps the wrap
    // distances clear.
    if (hspace > 0 || vspace > 0) doc->compatibilityFlags |= kLayoutKeepsWrapDistances;
    frame->hostItem = host;
    frame->hostIsTextFrame = false;
    if (!AddDrawingObject(page, frame)) {
        frame->hostItem = nullptr;
        FreeInlineObject(doc, host);
        return false;
    }
    FreeInlineObject(doc, object);
    return true;
}

void ApplyHtmlFormAttributes(HtmlReader* r, const HtmlTagRecord* tag) {
    HtmlFormControl& f = r->form;
    for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i) {
        const wchar_t* value = tag->attrValue[i];
        if (!value) continue;
        switch (FindHtmlAttribute(tag->attrName[i])) {
        case kAttrName:
            std::wcsncpy(f.name, value, kNameUnits);
            f.name[kNameUnits] = 0;
            break;
        case kAttrType: {
            const int v = FindHtmlKeyword(kAttrType, value);
            if (v == 0) f.kind = 1;
            else if (v == 1) f.kind = 10;
            break;
        }
        case kAttrValue:
            std::wcsncpy(f.value, value, kValueUnits);
            f.value[kValueUnits] = 0;
            break;
        default: break;
        }
    }
}

void ClearForm(HtmlFormControl* f) { std::memset(static_cast<void*>(f), 0, sizeof *f); }

// Makes the control of the collected kind and makes its story current.
void MakeFormControl(HtmlReader* r) {
    HtmlFormControl& f = r->form;
    Document* doc = r->document;
    InlineObject* object = nullptr;
    Story* story = nullptr;
    if (f.kind == 1) {
        const int32_t size[2] = {9450, 236};
        FrameObject* frame = CreateFrameObject(doc, size, kObjectInText, 0);
        if (frame) {
            frame->minWidth = frame->maxWidth = 9450;
            frame->minHeight = 236;
            frame->maxHeight = 1416;
            frame->frameWidth = 9450;
            frame->frameHeight = 236;
            frame->frameFlags = uint16_t(frame->frameFlags | 0x3);
            story = frame->story;
            // The frame's text is the control's own.
            FreeParagraphChain(doc, story->first);
            story->first = nullptr;
            object = frame;
        }
    } else if (f.kind == 10 || f.kind == 11) {
        object = NewInlineObject(doc, f.kind, InlineObjectSize(f.kind), kObjectInText);
        if (object) {
            story = NewStory(doc, kStoryFrame, nullptr, 0);
            if (!story) {
                FreeInlineObject(doc, object);
                object = nullptr;
            } else {
                FreeParagraphChain(doc, story->first);
                story->first = nullptr;
            }
        }
    }
    if (!object) {
        f.kind = 0;
        f.name[0] = f.value[0] = 0;
        return;
    }
    f.object = object;
    f.story = story;
    f.returnStory = r->story;
    f.returnLast = r->storyLast;
    SetHtmlStory(r, story, nullptr);
    if (f.name[0]) std::wcsncpy(object->name, f.name, kObjectNameUnits - 1);
    if (f.value[0]) {
        StartHtmlParagraphFormat(r);
        AppendHtmlText(r, reinterpret_cast<const uint16_t*>(f.value), int(std::wcslen(f.value)));
        EndHtmlParagraph(r);
    }
    f.kind = 0;
    f.name[0] = f.value[0] = 0;
}

std::wstring PlainText(const Paragraph* p) {
    std::vector<wchar_t> buffer(size_t(p->length) + 2);
    const int n = ExtractPlainText(p, buffer.data(), int(buffer.size()));
    std::wstring text(buffer.data(), size_t(n > 0 ? n : 0));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
}

bool HasScheme(const wchar_t* s) {
    // "xx:" with two or more letters before the colon: a web or other
    // address, never a drive.
    int n = 0;
    while (iswalpha(s[n]) || (n > 0 && (iswdigit(s[n]) || s[n] == '+' || s[n] == '-' || s[n] == '.'))) ++n;
    return n >= 2 && s[n] == ':';
}

// The bytes of a "data:" address in base64 ("data:image/png;base64,...")
// as a picture of the kind its media type names; null for anything else.
PictureRecord* ReadDataPicture(const wchar_t* address) {
    if (!address || CompareWideStringsN(address, L"data:", 5, 0) != 0) return nullptr;
    const wchar_t* comma = std::wcschr(address, L',');
    if (!comma) return nullptr;
    const std::wstring head(address + 5, size_t(comma - address - 5));
    const size_t slash = head.find(L'/');
    const size_t semicolon = head.find(L';');
    if (slash == std::wstring::npos || head.find(L"base64") == std::wstring::npos) return nullptr;
    std::wstring subtype = head.substr(slash + 1, semicolon == std::wstring::npos ? std::wstring::npos : semicolon - slash - 1);
    if (CompareWideStrings(subtype.c_str(), L"jpeg", 0) == 0) subtype = L"jpg";
    const int32_t kind = PictureKindFromExtension((L"x." + subtype).c_str());
    if (kind <= 0) return nullptr;
    const std::vector<uint8_t> bytes = DecodeBase64(comma + 1, std::wcslen(comma + 1));
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return nullptr;
    return CreatePictureRecord(bytes.data(), int32_t(bytes.size()), kind, nullptr);
}

}  // namespace

void HtmlPathToFilePath(wchar_t* path) {
    if (CompareWideStringsN(path, L"file:///", 8, 0) == 0) std::memmove(path, path + 8, (std::wcslen(path + 8) + 1) * 2);
    for (wchar_t* s = path; *s; ++s)
        if (*s == '/') *s = '\\';
}

namespace {

bool IsHexDigit(wchar_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// An address's escapes ("%20") as the characters they stand for, the
// escaped bytes read as UTF-8 as browsers read them.
std::wstring DecodeAddressEscapes(const std::wstring& text) {
    if (text.find(L'%') == std::wstring::npos) return text;
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2])) {
            const int byte = ParseHexDigit(text[i + 1], text[i + 2]);
            if (byte == 0) return {};  // no file name holds a NUL
            bytes += char(byte);
            i += 2;
            continue;
        }
        uint8_t encoded[4];
        const int n = EncodeUtf8Char(text[i], encoded);
        bytes.append(reinterpret_cast<const char*>(encoded), size_t(n));
    }
    std::wstring out(bytes.size() + 1, L'\0');
    const int units = Utf8ToWide(bytes.c_str(), &out[0], int(out.size()), 0);
    out.resize(units > 0 ? size_t(units) : 0);
    return out;
}

// The path an address of the page names on this machine, before the
// checks of the file itself: empty for anything that is not a local path.
// Relative addresses start from `from` (a folder with its trailing
// backslash), rooted ones ("/img/a.png") from the root of its drive or
// share; a "file:" address names its path on this machine, with no host
// or "localhost". Addresses of other schemes, UNC paths and "file:" with
// a host name another machine, which opening them would connect to.
std::wstring LocalPathOfAddress(const std::wstring& address, const wchar_t* from) {
    std::wstring text = address;
    // Blanks and line breaks around the address, and those inside it
    // that browsers drop.
    text.erase(std::remove_if(text.begin(), text.end(), [](wchar_t c) { return c == '\n' || c == '\r' || c == '\t'; }),
               text.end());
    while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty() || text.size() > 2048) return {};
    const size_t cut = text.find_first_of(L"?#");
    if (cut != std::wstring::npos) text.resize(cut);
    if (CompareWideStringsN(text.c_str(), L"file:", 5, 0) == 0) {
        text.erase(0, 5);
        auto isSlash = [](wchar_t c) { return c == '/' || c == '\\'; };
        if (text.size() >= 2 && isSlash(text[0]) && isSlash(text[1])) {
            size_t hostEnd = 2;
            while (hostEnd < text.size() && !isSlash(text[hostEnd])) ++hostEnd;
            const std::wstring host = text.substr(2, hostEnd - 2);
            if (!host.empty() && CompareWideStrings(host.c_str(), L"localhost", 0) != 0) return {};
            text.erase(0, hostEnd);
        }
        // "/C:/pics" and the older "/C|/pics": the drive's path.
        if (text.size() >= 3 && isSlash(text[0]) && iswalpha(text[1]) && text[1] < 0x80 && (text[2] == ':' || text[2] == '|'))
            text.erase(0, 1);
        if (text.size() >= 2 && text[1] == '|') text[1] = ':';
    } else if (HasScheme(text.c_str())) {
        return {};
    }
    std::wstring path = DecodeAddressEscapes(text);
    if (path.empty()) return {};
    for (wchar_t& c : path)
        if (c == '/') c = '\\';
    if (path.empty() || path.size() > MAX_PATH) return {};
    const bool drive = path.size() >= 2 && iswalpha(path[0]) && path[0] < 0x80 && path[1] == ':';
    if (path[0] == '\\' && path.size() > 1 && path[1] == '\\') return {};  // a UNC or device path
    if (drive) {
        // "C:pics\a.gif" names the drive's current folder, which is no
        // place the page can know.
        if (path.size() < 3 || path[2] != '\\') return {};
        return path;
    }
    if (!from || !from[0]) return {};
    if (path[0] == '\\') {
        // Rooted: the root of the drive or share the addresses start from.
        std::wstring root(from);
        if (root.size() >= 2 && root[1] == ':') {
            root.resize(2);
        } else if (root.size() > 2 && root[0] == '\\' && root[1] == '\\') {
            size_t slash = root.find(L'\\', 2);
            if (slash != std::wstring::npos) slash = root.find(L'\\', slash + 1);
            if (slash == std::wstring::npos) return {};
            root.resize(slash);
        } else {
            return {};
        }
        return root + path;
    }
    return std::wstring(from) + path;
}

// The full, checked form of a local path: none of the names of devices,
// streams or another machine's shares (the page's own share only).
bool CheckedLocalPath(const HtmlReader* r, const std::wstring& path, wchar_t* out, size_t units) {
    if (path.empty()) return false;
    wchar_t full[MAX_PATH + 1] = {};
    const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    if (n == 0 || n >= MAX_PATH) return false;
    wchar_t checked[MAX_PATH + 2];
    if (!CheckLinkedPicturePath(full, r->folder, checked, MAX_PATH + 2)) return false;
    if (std::wcslen(checked) >= units) return false;
    std::wcscpy(out, checked);
    return true;
}

// The folder relative addresses start from: a style sheet's own for the
// addresses inside it, else the base element's, else the page's own.
const wchar_t* AddressFolder(const HtmlReader* r) {
    return r->sheetFolder[0] ? r->sheetFolder : r->baseFolder[0] ? r->baseFolder : r->folder;
}

}  // namespace

int ResolveHtmlLocalFile(const HtmlReader* r, const wchar_t* address, wchar_t* out) {
    out[0] = 0;
    if (!address) return 0;
    wchar_t checked[MAX_PATH + 1];
    if (!CheckedLocalPath(r, LocalPathOfAddress(address, AddressFolder(r)), checked, 261) ||
        !IsLinkedPathDiskFile(checked))
        return 0;
    std::wcscpy(out, checked);
    return 1;
}

int OnHtmlBaseTag(HtmlReader* r, int, HtmlTagRecord* tag) {
    // The first base with an address counts. A local one moves where
    // relative addresses start; a web address leaves them beside the page
    // (a saved page keeps its pictures there).
    if (r->baseSeen) return 0;
    for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i) {
        if (FindHtmlAttribute(tag->attrName[i]) != kAttrHref || !tag->attrValue[i]) continue;
        r->baseSeen = 1;
        std::wstring path = LocalPathOfAddress(tag->attrValue[i], r->folder);
        // The base names a document: its folder is the part up to the
        // last backslash.
        const size_t slash = path.find_last_of(L'\\');
        if (slash == std::wstring::npos) return 0;
        path.resize(slash + 1);
        wchar_t folder[MAX_PATH + 1];
        if (!CheckedLocalPath(r, path, folder, 260)) return 0;
        const size_t n = std::wcslen(folder);
        if (n == 0 || n + 1 >= 260) return 0;
        if (folder[n - 1] != '\\') std::wcscat(folder, L"\\");
        std::wcscpy(r->baseFolder, folder);
        return 0;
    }
    return 0;
}

namespace {

// The width and height a page's style gives a picture: its rules for img
// and its classes, then its own style attribute.
void PictureCssSize(HtmlReader* r, const HtmlTagRecord* tag, HtmlLength* width, HtmlLength* height) {
    const wchar_t* classes = nullptr;
    const wchar_t* style = nullptr;
    for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i) {
        if (!tag->attrValue[i]) continue;
        const int id = FindHtmlAttribute(tag->attrName[i]);
        if (id == kAttrClass) classes = tag->attrValue[i];
        else if (id == kAttrStyle) style = tag->attrValue[i];
    }
    if (const HtmlStyleProps* p = HtmlRuleSetting(r, kTagImg, classes, kPropWidth)) *width = p->width;
    if (const HtmlStyleProps* p = HtmlRuleSetting(r, kTagImg, classes, kPropHeight)) *height = p->height;
    if (style) {
        HtmlStyleProps own;
        std::memset(static_cast<void*>(&own), 0, sizeof own);
        std::wstring text(style);
        ApplyCssDeclarations(r, kTagImg, text.data(), &own);
        if (own.set & kPropWidth) *width = own.width;
        if (own.set & kPropHeight) *height = own.height;
    }
}

// A style's length of a picture in 1/1200 inch: absolute, or for a width a
// percentage of the text area's width (a height in percent waits on a
// height the page does not have); 0 for none.
int32_t CssPictureLength(const Document* doc, const HtmlLength& length, bool isWidth) {
    if (length.kind == kLengthAbsolute) return length.value > 0 ? length.value : 0;
    if (!isWidth || length.kind != kLengthRelative || length.value <= 0 || doc->sections.count <= 0) return 0;
    const Section& s = doc->sections.items[0];
    const int64_t whole = int64_t(s.pageWidth) - s.marginLeft - s.marginRight - s.gutter;
    return int32_t(std::clamp<int64_t>(whole * length.value / 1000, 0, 32000));
}

}  // namespace

int OnHtmlImageTag(HtmlReader* r, int, HtmlTagRecord* tag) {
    Document* doc = r->document;
    int border = 0, height = 0, width = 0;
    bool heightPercent = false, widthPercent = false;
    PictureRecord* picture = nullptr;
    bool inData = false;  // the picture came with the page's own text
    wchar_t source[261] = {};
    for (int i = 0; i < kHtmlMaxAttributes && tag->attrName[i]; ++i) {
        const wchar_t* value = tag->attrValue[i];
        int number = 0;
        bool percent = false;
        switch (FindHtmlAttribute(tag->attrName[i])) {
        case kAttrBorder:
            if (ReadPictureNumber(value, &number, &percent)) border = percent ? 0 : number;
            break;
        case kAttrHeight:
            if (ReadPictureNumber(value, &number, &percent)) {
                height = number;
                heightPercent = percent;
            }
            break;
        case kAttrWidth:
            if (ReadPictureNumber(value, &number, &percent)) {
                width = number;
                widthPercent = percent;
            }
            break;
        case kAttrSrc:
            if (!picture && (picture = ReadDataPicture(value)) != nullptr) {
                inData = true;
                if (!picture->decoded) {
                    DestroyPictureRecord(picture);
                    picture = nullptr;
                    inData = false;
                }
            } else if (!picture && ResolveHtmlLocalFile(r, value, source)) {
                picture = LoadPictureRecordFromFile(source, 0);
                if (picture && !picture->decoded) {
                    DestroyPictureRecord(picture);
                    picture = nullptr;
                }
            }
            break;
        default: break;
        }
    }
    const int dpiX = HtmlScreenDpi(LOGPIXELSX), dpiY = HtmlScreenDpi(LOGPIXELSY);
    HtmlLength cssWidth{kLengthNone, 0}, cssHeight{kLengthNone, 0};
    PictureCssSize(r, tag, &cssWidth, &cssHeight);
    int32_t baseWidth = kDefaultPictureUnits, baseHeight = kDefaultPictureUnits;
    // Without a picture (no src, a web address, a missing file, data that
    // is no picture) the frame keeps 4725 units a side unless the page
    // gives its size; a picture read without a pixel size counts 40 pixels.
    if (picture) {
        const int pw = picture->width > 0 ? picture->width : kPictureWithoutSizePixels;
        const int ph = picture->height > 0 ? picture->height : kPictureWithoutSizePixels;
        baseWidth = MulDivRound(pw, 1200, dpiX);
        baseHeight = MulDivRound(ph, 1200, dpiY);
    }
    int32_t w = baseWidth, h = baseHeight;
    if (height > 0 && !heightPercent) h = MulDivRound(height, 1200, dpiY);
    else if (height > 0) h = MulDivRound(MulDivRound(baseHeight, dpiY, 1200) / 100 * height, 1200, dpiY);
    if (width > 0 && !widthPercent) w = MulDivRound(width, 1200, dpiX);
    else if (width > 0) w = MulDivRound(MulDivRound(baseWidth, dpiX, 1200) / 100 * width, 1200, dpiX);
    // A style's width and height come before the attributes; given one of
    // them alone, a picture keeps its proportions as browsers show it.
    const int32_t cssW = CssPictureLength(doc, cssWidth, true), cssH = CssPictureLength(doc, cssHeight, false);
    if (cssW > 0) w = cssW;
    if (cssH > 0) h = cssH;
    if (picture && baseWidth > 0 && baseHeight > 0) {
        if (cssW > 0 && cssH <= 0 && height <= 0) h = int32_t(int64_t(w) * baseHeight / baseWidth);
        if (cssH > 0 && cssW <= 0 && width <= 0) w = int32_t(int64_t(h) * baseWidth / baseHeight);
    }
    FitToTextArea(doc, &w, &h);
    // A picture that cannot be found or read shows as an empty frame.
    DrawingInlineObject* object = NewInlinePictureFrame(doc, picture, source, w, h, nullptr);
    if (!object) return 0;
    auto* frame = static_cast<PictureFrameObject*>(object->drawObject);
    // A file stays beside the page (linked); a picture in the page's own
    // text is kept in the document.
    frame->kept = inData ? 1 : 0;
    if (border > 0) {
        BorderLine line;
        InitBorderLines(&line, 1);
        line.type = 1;
        line.width = int16_t(border * 10 > 32000 ? 32000 : border * 10);
        Shading shading;
        InitShading(&shading);
        SetDrawingFrameStyle(frame, &shading, &line, nullptr, nullptr, 0, 0, 0, nullptr);
    }
    // A floating picture of the body's own text goes to the body's drawing
    // page; one in a table's cell floats beside the cell's lines from its
    // paragraph's top (a control's text keeps its pictures in the line).
    const int side = r->inBody && !r->form.object ? HtmlFloatSide(r, kTagImg, tag) : 0;
    int hspace = 0, vspace = 0;
    for (int i = 0; side && i < kHtmlMaxAttributes && tag->attrName[i]; ++i) {
        int number = 0;
        bool percent = false;
        const int id = FindHtmlAttribute(tag->attrName[i]);
        if ((id == kAttrHspace || id == kAttrVspace) && ReadPictureNumber(tag->attrValue[i], &number, &percent) && !percent)
            (id == kAttrHspace ? hspace : vspace) = MulDivRound(number, 1200, id == kAttrHspace ? dpiX : dpiY);
    }
    if (side && r->story == &doc->body && !r->tableDepth && FloatHtmlPicture(r, object, side, hspace, vspace)) return 0;
    const bool inCell = side && r->tableDepth && r->story && (r->story->kindFlags & kStoryKindMask) == kStoryCell;
    if (inCell) {
        object->placementFlags |= side == 1 ? kInlineFloatStart : kInlineFloatEnd;
        const int16_t distances[4] = {int16_t(std::min(hspace, 32000)), int16_t(std::min(vspace, 32000)),
                                      int16_t(std::min(hspace, 32000)), int16_t(std::min(vspace, 32000))};
        std::copy(distances, distances + 4, object->wrapDistances);
    }
    if (!AppendHtmlObject(r, object, inCell)) FreeInlineObject(doc, object);
    return 0;
}

int OnHtmlFormTag(HtmlReader* r, int tagId, HtmlTagRecord* tag) {
    HtmlStyleProps restore;
    // A control inside another control's text is not made.
    const bool inControl = r->form.object != nullptr;
    switch (tagId) {
    case kTagForm:
        if (EndHtmlPendingParagraph(r)) return 0;
        BeginHtmlRestore(r, &restore);
        ApplyHtmlTagAttributes(r, tagId, tag, &restore);
        PushHtmlStyle(r, &restore, tagId);
        return 1;
    case kTagOption:
        // Each option is an entry of its own, also without its closing tag.
        EndHtmlPendingParagraph(r);
        BeginHtmlRestore(r, &restore);
        ApplyHtmlTagAttributes(r, tagId, tag, &restore);
        PushHtmlStyle(r, &restore, tagId);
        return 1;
    case kTagInput:
    case kTagSelect:
    case kTagTextarea:
        if (inControl) return 1;
        if (EndHtmlPendingParagraph(r)) return 0;
        BeginHtmlRestore(r, &restore);
        r->form.kind = tagId == kTagSelect ? 11 : tagId == kTagTextarea ? 1 : 0;
        ApplyHtmlTagAttributes(r, tagId, tag, &restore);
        ApplyHtmlFormAttributes(r, tag);
        PushHtmlStyle(r, &restore, tagId);
        break;
    default: return 1;
    }
    MakeFormControl(r);
    if (tagId == kTagInput) {
        FinishHtmlFormControl(r);
        PopHtmlStyle(r, tagId);
    }
    return 1;
}

int OnHtmlFormEndTag(HtmlReader* r, int tagId, HtmlTagRecord*) {
    if (tagId == kTagForm + 1 || tagId == kTagOption + 1) {
        if (r->story && HtmlPendingHasContent(r) && !EndHtmlParagraph(r)) return 1;
        PopHtmlStyle(r, tagId);
        return 0;
    }
    if (r->story && HtmlPendingHasContent(r) && !EndHtmlParagraph(r)) return 1;
    FinishHtmlFormControl(r);
    PopHtmlStyle(r, tagId);
    return 0;
}

void FinishHtmlFormControl(HtmlReader* r) {
    HtmlFormControl& f = r->form;
    if (!f.object) return;
    Document* doc = r->document;
    InlineObject* object = f.object;
    if (object->type == kObjectFrame) {
        // The frame's story gets its closing empty paragraph.
        CloseHtmlStory(r, 1);
    } else {
        if (HtmlPendingHasContent(r)) EndHtmlParagraph(r);
        if (object->type == kObjectCheckBox) {
            auto* box = static_cast<CheckBoxObject*>(object);
            if (f.story && f.story->first) {
                const std::wstring text = PlainText(f.story->first);
                box->label = static_cast<wchar_t*>(AllocMem(uint32_t(text.size() + 1) * 2, 0));
                if (box->label) std::memcpy(box->label, text.c_str(), (text.size() + 1) * 2);
            }
        } else if (object->type == kObjectDropDown) {
            std::vector<std::wstring> texts;
            for (Paragraph* p = f.story ? f.story->first : nullptr; p; p = p->next) {
                std::wstring text = PlainText(p);
                if (!text.empty()) texts.push_back(text);
            }
            std::vector<const wchar_t*> entries;
            for (const std::wstring& t : texts) entries.push_back(t.c_str());
            if (!entries.empty())
                SetDropDownEntries(doc, static_cast<DropDownObject*>(object), entries.data(), int(entries.size()));
        }
        if (f.story) DeleteStory(f.story);
        f.story = nullptr;
    }
    SetHtmlStory(r, f.returnStory, f.returnLast);
    ClearForm(&f);
    r->paragraphStarted = 1;
    if (!AppendHtmlObject(r, object)) FreeInlineObject(doc, object);
}

Story* FloatHtmlTable(HtmlReader* r, int side, int32_t width) {
    Document* doc = r->document;
    DrawingPage* page = BodyDrawingPage(doc);
    if (!page || doc->sections.count <= 0) return nullptr;
    const Section& s = doc->sections.items[0];
    PlacementAnchor anchor = {};
    anchor.paragraph = NextBodyParagraphIndex(r);
    anchor.flags = kHostAllPending | kWrapSquare | kTextBoxGrows;
    anchor.horizontalKind = side == 1 ? kAlignStart : kAlignEnd;
    anchor.horizontalReference = kRefColumn;
    anchor.verticalKind = kAlignStart;
    anchor.verticalReference = kRefAnchor;
    anchor.width = width;
    anchor.height = kMinimumFloatHeight;
    TextBoxShape* box = AddTextBoxWithFrame(page, doc, anchor, false);
    FrameObject* frame = box ? TextBoxFrame(box) : nullptr;
    if (!frame || !frame->story) return nullptr;
    frame->flags |= kObjectInFrontOfText;
    // No outline, no fill, no insets: the box is only the table's place;
    // it grows down to the table's height.
    const int16_t none[4] = {0, 0, 0, 0};
    SetDrawingFrameStyle(box, nullptr, nullptr, nullptr, none, 0, 1, 0, none);
    box->pageWidth = HtmlBodyColumnWidth(doc);
    box->pageHeight = s.pageHeight;
    // The table's paragraphs take the place of the frame's empty text.
    FreeParagraphChain(doc, frame->story->first);
    frame->story->first = nullptr;
    return frame->story;
}

namespace {

int32_t BodyDrawingCount(Document* doc) {
    const DrawingPage* page = BodyDrawingPage(doc);
    return page ? page->count : 0;
}

}  // namespace

int32_t HtmlBodyColumnWidth(const Document* doc) {
    const Section& s = doc->sections.items[0];
    return s.pageWidth - s.marginLeft - s.marginRight - s.gutter;
}

void OpenHtmlFloatBlock(HtmlReader* r, int tagId, const HtmlTagRecord* tag, int32_t width) {
    Document* doc = r->document;
    // One at a time, in the body's own text: a float inside it stays in
    // its text.
    if (r->floatBlock.side || r->story != &doc->body || r->tableDepth || r->form.object || !r->inBody ||
        doc->sections.count <= 0 || r->stackCount <= 0 || r->stack[r->stackCount - 1].tagId != tagId)
        return;
    const int side = FloatSideOf(r, tagId, tag, false);
    if (side != 1 && side != 2) return;
    HtmlFloatBlock& f = r->floatBlock;
    f.side = side;
    f.width = width;
    f.entry = r->stackCount - 1;
    f.serial = r->stack[f.entry].serial;
    f.before = r->storyLast;
    f.drawingsBefore = BodyDrawingCount(doc);
}

void CloseHtmlFloatBlock(HtmlReader* r) {
    HtmlFloatBlock f = r->floatBlock;
    if (!f.side || (f.entry < r->stackCount && r->stack[f.entry].serial == f.serial)) return;
    r->floatBlock = HtmlFloatBlock{};
    Document* doc = r->document;
    Story* body = &doc->body;
    if (r->story != body) return;
    Paragraph* first = f.before ? f.before->next : body->first;
    if (!first) return;
    const Section& s = doc->sections.items[0];
    const int64_t limit = (int64_t(s.pageHeight) - s.marginTop - s.marginBottom) * 9 / 10;
    // It floats as a table does: a box of its width, narrower than the
    // column, that is sure to end on the page it starts on, and with no
    // float of its own (those are placed by the body's paragraphs).
    if (f.width >= kHtmlNarrowestFloat && f.width < HtmlBodyColumnWidth(doc) && BodyDrawingCount(doc) == f.drawingsBefore &&
        ReckonedHtmlParagraphsHeight(doc, first, f.width, limit) <= limit) {
        Paragraph* last = r->storyLast;
        DetachHtmlParagraphs(r, f.before);
        if (Story* box = FloatHtmlTable(r, f.side, f.width)) {
            first->prev = nullptr;
            box->first = first;
            SetHtmlStory(r, box, last);
            CloseHtmlStory(r, 1);
            SetHtmlStory(r, body, f.before);
        } else {
            // Back where they stood.
            first->prev = f.before;
            if (f.before) f.before->next = first;
            else body->first = first;
            r->storyLast = last;
        }
    }
    // The blocks after it made room for it with a margin on its side: the
    // text beside a box starts at the box's side, and below a float that
    // stays in the text no room is needed.
    if (f.width > 0)
        r->floatRoom = HtmlFloatRoom{f.side, f.width, f.entry, f.entry > 0 ? r->stack[f.entry - 1].serial : 0};
}

void DropHtmlFloatRoom(HtmlReader* r, HtmlStyleProps* restore) {
    HtmlFloatRoom& room = r->floatRoom;
    if (!room.side) return;
    // The element around the float has closed: its room is no more.
    if (r->stackCount < room.depth || (room.depth > 0 && r->stack[room.depth - 1].serial != room.parentSerial)) {
        room = HtmlFloatRoom{};
        return;
    }
    if (r->stackCount != room.depth) return;  // inside a block after it
    const uint64_t bit = room.side == 1 ? kPropLeftMargin : kPropRightMargin;
    HtmlLength& margin = room.side == 1 ? r->props.leftMargin : r->props.rightMargin;
    const HtmlLength& around = room.side == 1 ? restore->leftMargin : restore->rightMargin;
    const int32_t own = GetAbsoluteLength(margin) - GetAbsoluteLength(around);
    if ((restore->set & bit) && own >= room.width) SetAbsoluteLength(&margin, GetAbsoluteLength(around) + own - room.width);
}
