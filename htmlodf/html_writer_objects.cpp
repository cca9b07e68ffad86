// Objects in the text on export: tables, form controls inside a form,
// horizontal rules as hr, and pictures as img elements whose pictures are
// written as numbered GIF, JPEG or PNG files; and the file helpers the
// writer's picture folders use.
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "base/file_layer.h"
#include "base/files_by_name.h"
#include "base/int_math.h"
#include "base/string_functions.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/shape_factory.h"
#include "shapes/text_box_shape.h"
#include "htmlodf/html_vocabulary.h"
#include "htmlodf/html_writer.h"
#include "layout/drawing_object_picture.h"
#include "layout/line_floats.h"
#include "layout/positioned_object_anchors.h"
#include "layout/positioned_object_position.h"
#include "pictures/picture_convert.h"
#include "pictures/picture_dib.h"
#include "pictures/picture_handle.h"
#include "pictures/picture_load_save.h"
#include "pictures/picture_record.h"

namespace {


// Turns objects into markup: WriteHtmlObject handles one item of the text by its type, and
// WriteHtmlAnchoredDrawings picks from the drawing layer what belongs to one paragraph. Both share
// the helpers here: form fields go into one form opened on first use, and drawings reach
// WritePicture, which saves a file before it writes the img that refers to it. Attributes gather
// in the writer's pendingAttributes until the next tag takes them. Files are saved in
// tempPictureFolder, while references name pictureFolderName unless the page is for the clipboard.
// The folder helpers at the end do not share one convention for success.
const wchar_t* Extension(const wchar_t* name) {
    const wchar_t* slash = std::wcsrchr(name, L'\\');
    const wchar_t* dot = std::wcsrchr(slash ? slash : name, L'.');
    return dot ? dot + 1 : nullptr;
}

int OpenForm(HtmlWriter* w) {
    if (w->open[kOpenForm]) return 0;
    // The form is marked open but not put into inlineOrder, so CloseHtmlInlineTags leaves it open.
    // It must not be closed through CloseHtmlInlineTag, which would not find it there and would
    // close and reopen the inline tags instead.
    w->open[kOpenForm] = 1;
    return WriteHtmlTag(w, kTagForm, 1, 0, 0);
}

// Adds to what is already pending, so a style that WriteHtmlCharFormat left there ends up on the
// same tag. An object without a name gets no name attribute.
int AddCommonFormAttributes(HtmlWriter* w, int kind, const InlineObject* object) {
    if (WriteHtmlAttribute(w, kAttrType, GetHtmlKeyword(kAttrType, kind), &w->pendingAttributes, 1, 1)) return 1;
    return object->name[0] ? WriteHtmlAttribute(w, kAttrName, object->name, &w->pendingAttributes, 1, 1) : 0;
}

std::wstring ParagraphText(const Paragraph* p) {
    std::vector<wchar_t> buffer(size_t(p->length) + 2);
    const int n = ExtractPlainText(p, buffer.data(), int(buffer.size()));
    return std::wstring(buffer.data(), size_t(n > 0 ? n : 0));
}

// The kind must fit the object's real type, as the casts below are unchecked: 0 a frame, 1 a check
// box, anything else a drop-down list.
int WriteFormField(HtmlWriter* w, int kind, InlineObject* object) {
    if (OpenForm(w)) return 1;
    w->pendingAttributes.clear();
    switch (kind) {
    case 0: {
        auto* frame = static_cast<FrameObject*>(object);
        Paragraph* first = frame->story ? frame->story->first : nullptr;
        if (first) {
            CharFormat f;
            // The whole textarea takes the format of its first character, since it can hold no
            // tags. WriteHtmlCharFormat with withTags 0 leaves that style pending for the textarea
            // tag. An index that is negative or has bit 0x8000 set is not used, and the field then
            // goes without a style.
            if (GetCharFormatAt(w->document, first, 0, &f) >= 0) {
                const int index = FindOrAddCharFormat(w->document, &f, w->lastCharFormat);
                if (index >= 0 && !(index & 0x8000) && WriteHtmlCharFormat(w, index, 0)) return 1;
            }
        }
        if (AddCommonFormAttributes(w, 0, object) || WriteHtmlTag(w, kTagTextarea, 1, 0, 1)) return 1;
        // Stops before the story's last paragraph, so a story of a single paragraph gives an empty
        // textarea; HoldsWords counts in the same way. Empty paragraphs are skipped, and lines end
        // in a plain newline because a tag would show as text here.
        for (Paragraph* p = first; p && p->next; p = p->next) {
            const std::wstring text = ParagraphText(p);
            if (text.empty()) continue;
            if (WriteHtmlEscapedText(w, text.c_str(), nullptr)) return 1;
            WriteHtmlChar(w, '\n');
        }
        return WriteHtmlTag(w, kTagTextarea + 1, 0, 0, 0);
    }
    case 1: {
        const auto* box = static_cast<const CheckBoxObject*>(object);
        if (AddCommonFormAttributes(w, 1, object) || WriteHtmlTag(w, kTagInput, 1, 0, 1)) return 1;
        // An input element has no content and no end tag, so the label follows it as ordinary
        // text.
        return box->label ? WriteHtmlEscapedText(w, box->label, nullptr) : 0;
    }
    default: {
        const auto* list = static_cast<const DropDownObject*>(object);
        // The list has no text format of its own and takes the one wanted at this place in the
        // text.
        if (WriteHtmlCharFormat(w, w->wantedCharFormat, 0)) return 1;
        if (AddCommonFormAttributes(w, 2, object) || WriteHtmlTag(w, kTagSelect, 1, 0, 1)) return 1;
        const wchar_t* entry = list->entries;
        // The entries lie one behind the other, each with its terminator: after "Red" the pointer
        // moves on by 4 units. The option elements get no end tag, which HTML allows.
        for (int i = 0; entry && i < list->entryCount; ++i) {
            if (WriteHtmlTag(w, kTagOption, 1, 0, 0) || WriteHtmlEscapedText(w, entry, nullptr)) return 1;
            entry += std::wcslen(entry) + 1;
        }
        return WriteHtmlTag(w, kTagSelect + 1, 1, 0, 0);
    }
    }
}

int WriteRule(HtmlWriter* w, const HorizontalRuleObject* rule) {
    std::wstring& a = w->pendingAttributes;
    a.clear();
    wchar_t text[32];
    // Flag 4 makes the width a percentage. Otherwise it is in 1/1200 inch and is converted at a
    // fixed 96 pixels per inch, not at the screen's resolution: 2400 gives 192.
    if (rule->ruleFlags & 4) std::swprintf(text, 32, L"%d%%", int(rule->ruleWidth));
    else FormatInteger(MulDivRound(rule->ruleWidth, 96, 1200), text, 10);
    if (WriteHtmlAttribute(w, kAttrWidth, text, &a, 1, 1)) return 1;
    if (WriteHtmlAttribute(w, kAttrSize, FormatInteger(MulDivRound(rule->ruleHeight, 96, 1200), text, 10), &a, 1, 1))
        return 1;
    // An alignment without a keyword leaves the attribute out.
    if (const wchar_t* align = GetHtmlKeyword(kAttrAlign, rule->alignment))
        if (WriteHtmlAttribute(w, kAttrAlign, align, &a, 1, 0)) return 1;
    if ((rule->ruleFlags & 1) && WriteHtmlAttribute(w, kAttrNoshade, L"noshade", &a, 1, 1)) return 1;
    // Colour 0 is not written, which leaves the rule in the browser's own colour.
    if (rule->colours[0] != 0) {
        FindHtmlColour(text, rule->colours[0], 100);
        if (WriteHtmlAttribute(w, kAttrColor, text, &a, 1, 1)) return 1;
    }
    return WriteHtmlTag(w, kTagHr, 1, 0, 1);
}

// The next picture file of the page: a number no other file of this
// export, nor a file already in the folder, has.
void NextPictureFile(HtmlWriter* w, const wchar_t* format, wchar_t* file, wchar_t* reference) {
    for (;;) {
        // Counted up before use, so the first file is number 1, as in img00001.GIF. The counter is
        // never set back here, and a number found taken in the folder is passed over for good.
        const int n = ++w->nextPicture;
        std::swprintf(file, 261, L"%ls\\img%05d.%ls", w->tempPictureFolder, n, format);
        // Above 99999 the folder is no longer consulted, which keeps the search from running on
        // without end.
        if (!FileExists(file) || n > 99999) {
            // The clipboard's page has no place of its own to be relative to, so it names the full
            // path. A saved page names its picture folder, or the bare file when there is no
            // folder name.
            if (w->asClipboard) std::swprintf(reference, 300, L"file:///%ls", file);
            else if (w->pictureFolderName[0])
                std::swprintf(reference, 300, L"%ls/img%05d.%ls", w->pictureFolderName, n, format);
            else
                std::swprintf(reference, 300, L"img%05d.%ls", n, format);
            return;
        }
    }
}

// The side of the column a drawing anchored in the text floats to, or of
// its cell a picture in a cell's text floats to, as an img's align names
// it; null for one that stands in its line, on the page or anywhere else.
const wchar_t* FloatSideName(const InlineObject* host) {
    // An object standing in the text floats only if one of the side flags is set; if the start
    // flag is missing, the side is right.
    if (host && (host->flags & kObjectInText) && (host->placementFlags & kInlineFloatSides))
        return (host->placementFlags & kInlineFloatStart) ? L"left" : L"right";
    if (!host || (host->flags & kObjectInText) || (host->placementFlags & kHostPageAnchored)) return nullptr;
    // kWrapTight serves both as the mask for the wrap bits and as one of their values. Only square
    // and tight wrapping let text run beside the object.
    const uint32_t wrap = host->placementFlags & kWrapTight;
    if (wrap != kWrapSquare && wrap != kWrapTight) return nullptr;
    if (host->horizontalSpec[1] != kRefColumn && host->horizontalSpec[1] != kRefMargins) return nullptr;
    // An img can float only left or right, so a centred object or one at a free offset gets null.
    return host->horizontalSpec[0] == kAlignStart ? L"left" : host->horizontalSpec[0] == kAlignEnd ? L"right" : nullptr;
}

// A frame without a decoded picture writes nothing and counts as success. The host may be null;
// the img then has no side and no spacing.
int WritePicture(HtmlWriter* w, PictureFrameObject* frame, const InlineObject* host) {
    PictureRecord* record = frame->picture;
    if (!record || !record->decoded) return 0;
    // This handle stays the record's. Only a rendering made below belongs to this function, and
    // raster alone tells which it is.
    PictureHandle* picture = record->decoded;
    PictureHandle* raster = nullptr;
    const wchar_t* format;
    switch (record->kind) {
    case kKindJpg: format = L"JPG"; break;
    case kKindPng: format = L"PNG"; break;
    case kKindGif: format = L"GIF"; break;
    case kKindEmf:
    case kKindWmf: {
        // The DIB is made only to learn the metafile's size in pixels and is freed before the
        // rendering. If it cannot be locked, the size stays 0 and the picture fails below.
        HGLOBAL dib = GetPictureDIB(picture, 1);
        if (!dib) return 1;
        int width = 0, height = 0;
        if (const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib))) {
            width = header->biWidth;
            // A negative height marks a DIB stored from the top row down; its size is the absolute
            // value.
            height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
            GlobalUnlock(dib);
        }
        GlobalFree(dib);
        raster = width > 0 && height > 0
                     ? CropScalePicture(picture, width, height, nullptr, kCropScaleAlwaysRender, 0, 0, 0)
                     : nullptr;
        if (!raster) return 1;
        // The call may hand back the same handle. Clearing raster then keeps release from freeing
        // the record's own picture.
        if (raster == picture) raster = nullptr;
        else picture = raster;
        format = L"PNG";
        break;
    }
    // Up to 8 bits a pixel means at most 256 colours, which a GIF can hold; deeper pictures go as
    // JPG.
    default: format = picture->header.biBitCount <= 8 ? L"GIF" : L"JPG"; break;
    }
    // From here on every return passes through release, or the rendering would leak.
    auto release = [&](int result) {
        if (raster) FreePicture(raster);
        return result;
    };
    // The folder is made only when a picture needs it, so a page without pictures leaves none
    // behind.
    if (!FolderExists(w->tempPictureFolder) && !CreateFolderTree(w->tempPictureFolder, 0)) return release(1);
    wchar_t file[261], reference[300];
    NextPictureFile(w, format, file, reference);
    // A picture linked to a file of the same format is copied as it is.
    bool written = false;
    const wchar_t* source = frame->sourceName.GetText();
    if ((!frame->kept || !w->document->fileName[0]) && source[0] && !NeedsPictureConversion(source)) {
        const wchar_t* extension = Extension(source);
        // The first letter is enough to tell the formats apart, as they are only JPG, PNG and GIF
        // here.
        const bool sameFormat = extension && ((CompareWideStrings(extension, L"gif", 0) == 0 && format[0] == 'G') ||
                                              (CompareWideStrings(extension, L"jpg", 0) == 0 && format[0] == 'J'));
        written = sameFormat && CopyFileRaw(source, file) == 0;
    }
    // Also the way out when the copy failed: the decoded picture is still at hand and is saved
    // instead.
    if (!written) written = SavePicture(file, format, picture, 0, 0, 0) != 0;
    if (!written) return release(1);
    std::wstring& a = w->pendingAttributes;
    a.clear();
    wchar_t text[32];
    RECT bounds;
    frame->GetBounds(&bounds);
    // The size comes from the frame, not from the picture's own pixels, so a scaled picture keeps
    // its size on the page.
    const int width = HtmlPixelsX(w, bounds.right - bounds.left), height = HtmlPixelsY(w, bounds.bottom - bounds.top);
    if (WriteHtmlAttribute(w, kAttrSrc, reference, &a, 1, 1) ||
        WriteHtmlAttribute(w, kAttrWidth, FormatInteger(width, text, 10), &a, 1, 1) ||
        WriteHtmlAttribute(w, kAttrHeight, FormatInteger(height, text, 10), &a, 1, 1))
        return release(1);
    // A hairline outline has no pixel width to give.
    const int border = frame->line.present ? HtmlPixelsX(w, frame->line.width) : 0;
    if (border > 0 && WriteHtmlAttribute(w, kAttrBorder, FormatInteger(border, text, 10), &a, 1, 1)) return release(1);
    if (const wchar_t* side = FloatSideName(host); side && WriteHtmlAttribute(w, kAttrAlign, side, &a, 1, 1))
        return release(1);
    if (host) {
        // HTML has one value for both sides, so the two distances are averaged: 150 and 50 give
        // 100, which is 8 pixels at 96 dpi. A result of 0 is left out.
        const int hspace = HtmlPixelsX(w, (host->wrapDistances[0] + host->wrapDistances[2]) / 2);
        const int vspace = HtmlPixelsY(w, (host->wrapDistances[1] + host->wrapDistances[3]) / 2);
        if (hspace && WriteHtmlAttribute(w, kAttrHspace, FormatInteger(hspace, text, 10), &a, 1, 1)) return release(1);
        if (vspace && WriteHtmlAttribute(w, kAttrVspace, FormatInteger(vspace, text, 10), &a, 1, 1)) return release(1);
    }
    return release(WriteHtmlTag(w, kTagImg, 1, 0, 1));
}

int WriteDrawing(HtmlWriter* w, DrawingInlineObject* object) {
    DrawObject* drawing = object->drawObject;
    if (!drawing) return 0;
    if (PictureFrameObject* frame = AsPictureFrame(drawing)) return WritePicture(w, frame, object);
    // Any other drawing object goes as a picture of itself; one that cannot
    // be drawn is left out and the page goes on.
    PictureFrameObject* rendered = RenderObjectBitmap(drawing);
    if (!rendered) return 0;
    // The rendered frame must live until WritePicture is done with its picture; the result is kept
    // so that the frame can be released before returning.
    const int failed = WritePicture(w, rendered, object);
    rendered->Release();
    return failed;
}

// A frame whose story has words of its own.
bool HoldsWords(InlineObject* host) {
    // Leaves out the last paragraph just as the textarea loop in WriteFormField does. A box that
    // would come out as an empty textarea therefore goes as a picture instead.
    const Story* story = host->type == kObjectFrame ? static_cast<FrameObject*>(host)->story : nullptr;
    for (const Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next)
        if (!ParagraphText(p).empty()) return true;
    return false;
}

// A drawing of a layer, which has no item in the text: a picture frame as
// its picture, any other object as a picture of itself.
int WriteLayerDrawing(HtmlWriter* w, DrawObject* drawing) {
    // The drawing's host item supplies the side it floats to and the distances around it.
    if (PictureFrameObject* frame = AsPictureFrame(drawing)) return WritePicture(w, frame, drawing->hostItem);
    PictureFrameObject* rendered = RenderObjectBitmap(drawing);
    if (!rendered) return 0;
    const int failed = WritePicture(w, rendered, drawing->hostItem);
    rendered->Release();
    return failed;
}

}  // namespace

// A frame whose story holds a table: a table that floats.
bool HoldsTable(Document* doc, InlineObject* host) {
    const Story* story = host->type == kObjectFrame ? static_cast<FrameObject*>(host)->story : nullptr;
    for (const Paragraph* p = story ? story->first : nullptr; p; p = p->next) {
        // The table must be the first thing in its paragraph: an escape character, with the
        // object's handle two units on. The length is checked before the text is read.
        if (!(p->flags & kParaObject) || p->length < kObjectEscUnits || p->text[0] != kEscObject) continue;
        const InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + 2));
        if (o && o->type == kObjectTable) return true;
    }
    return false;
}

// Adds to *written without setting it to 0, so the caller must do that first.
int WriteHtmlAnchoredDrawings(HtmlWriter* w, int paragraph, int last, int* written, bool floatingTables) {
    const DrawingPage* layer = w->document->objectLayer;
    for (int i = 0; layer && i < layer->count; ++i) {
        DrawObject* object = layer->objects[i];
        InlineObject* host = object ? object->hostItem : nullptr;
        // Objects fixed on a page and the text frames of drawings have no
        // paragraph of their own; the boxes of first-page headers and
        // footers belong to no text of the body.
        if (!host || (host->placementFlags & (kHostPageAnchored | 0x30000))) continue;
        if (host->type == kObjectFrame && (static_cast<FrameObject*>(host)->frameFlags & kFrameHeaderFooterBox)) continue;
        // A negative anchor counts as paragraph 0, so such a drawing is still written.
        const int anchor = host->placementParagraph > 0 ? host->placementParagraph : 0;
        // With paragraph 5 as the last one, drawings anchored to 5, 6 or 9 go here and one at 4
        // does not; otherwise only those at 5 do. Anchors beyond the end of the text are thus not
        // lost.
        if (last ? anchor < paragraph : anchor != paragraph) continue;
        // A floating table goes as its story, the table taking the side it
        // floats to; it stands before the paragraph it floats beside.
        const bool table = HoldsTable(w->document, host);
        // The two values of floatingTables split the drawings between them, so one call with each
        // covers a paragraph without writing anything twice.
        if (table != floatingTables) continue;
        if (table) {
            w->floatingTableSide = FloatSideName(host);
            const int failed = WriteHtmlStory(w, static_cast<FrameObject*>(host)->story);
            // Reset before the result is looked at, so that no later table takes this side by
            // mistake.
            w->floatingTableSide = nullptr;
            if (failed) return 1;
        }
        // A text box goes as a frame of the text does, with its words; a
        // picture of it would show the box without them.
        else if (HoldsWords(host)) WriteFormField(w, 0, host);
        else if (WriteLayerDrawing(w, object)) return 1;
        ++*written;
    }
    return 0;
}

// A missing object or a type not listed here writes nothing and counts as success.
int WriteHtmlObject(HtmlWriter* w, InlineObject* object) {
    if (!object) return 0;
    switch (object->type) {
    case kObjectFrame: WriteFormField(w, 0, object); return 0;
    case kObjectTable: return WriteHtmlTable(w, object, nullptr);
    case kObjectHorizontalRule: return WriteRule(w, static_cast<HorizontalRuleObject*>(object));
    case kObjectCheckBox: WriteFormField(w, 1, object); return 0;
    case kObjectDropDown: WriteFormField(w, 2, object); return 0;
    case kObjectDrawing: return WriteDrawing(w, static_cast<DrawingInlineObject*>(object));
    default: return 0;
    }
}

// Returns 0 only for the extensions gif and jpg. A name without an extension, or one such as jpeg
// or png, returns 1, and WritePicture then saves the decoded picture rather than copying the file.
int NeedsPictureConversion(const wchar_t* name) {
    const wchar_t* extension = Extension(name);
    if (!extension) return 1;
    return CompareWideStrings(extension, L"gif", 0) == 0 || CompareWideStrings(extension, L"jpg", 0) == 0 ? 0 : 1;
}

// Returns 0 for success and replaces a target that is already there.
int CopyFileRaw(const wchar_t* source, const wchar_t* target) {
    FileObject* in = FileOpen(source, L"rb");
    if (!in) return 1;
    FileObject* out = FileOpen(target, L"wb");
    if (!out) {
        FileClose(in);
        return 1;
    }
    char block[4096];
    int failed = 0;
    for (;;) {
        const int32_t got = FileRead(block, 1, sizeof block, in);
        if (got <= 0) break;
        // Writing fewer bytes than were read, as on a full disk, counts as a failure.
        if (FileWrite(block, 1, got, out) != got) {
            failed = 1;
            break;
        }
    }
    if (FileError(out)) failed = 1;
    FileClose(in);
    FileClose(out);
    // A partial target is removed, but only after both files are closed, since Windows normally
    // refuses to delete a file that is open.
    if (failed) RemoveFile(target);
    return failed;
}

// Returns 1 for success and 0 for failure, the reverse of CopyFileRaw.
int ConvertPictureFile(const wchar_t* source, const wchar_t* target, const wchar_t* format) {
    PictureHandle* picture = LoadPictureAnyFormat(source, 0, 0, 0);
    if (!picture) return 0;
    const int saved = SavePicture(target, format, picture, 0, 0, 0);
    FreePicture(picture);
    return saved ? 1 : 0;
}

// Returns 1 for success, which includes being disabled and finding no folder to search. The folder
// itself and its subfolders stay.
int DeleteFolderFiles(const wchar_t* folder, int enabled) {
    if (!enabled) return 1;
    wchar_t pattern[300];
    std::swprintf(pattern, 300, L"%ls\\*.*", folder);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) return 1;
    int ok = 1;
    do {
        // Passes over the entries . and .. along with any other name that starts with a dot.
        if (found.cFileName[0] == '.' || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        wchar_t name[300];
        std::swprintf(name, 300, L"%ls%lc%ls", folder, L'\\', found.cFileName);
        // One file that cannot be removed does not stop the rest; it only turns the result to 0.
        if (RemoveFile(name) != 0) ok = 0;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return ok;
}

// Returns 1 when everything was moved and the source folder is gone. The target folder is not
// created here, so it has to exist already.
int MoveFolderFiles(const wchar_t* source, const wchar_t* target) {
    wchar_t pattern[300];
    std::swprintf(pattern, 300, L"%ls\\*.*", source);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    int ok = 1;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (found.cFileName[0] == '.' || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            wchar_t from[300], to[300];
            std::swprintf(from, 300, L"%ls%lc%ls", source, L'\\', found.cFileName);
            std::swprintf(to, 300, L"%ls%lc%ls", target, L'\\', found.cFileName);
            // The order matters: a source file is removed only after its copy succeeded, so a
            // failed copy leaves the original in place.
            if (CopyFileRaw(from, to) != 0 || RemoveFile(from) != 0) ok = 0;
        } while (FindNextFileW(search, &found));
        // The search is closed before the folder is removed, because an open search handle keeps
        // Windows from deleting the folder.
        FindClose(search);
    }
    if (RemoveFolder(source) != 0) ok = 0;
    return ok;
}
