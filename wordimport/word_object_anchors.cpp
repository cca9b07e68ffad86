// Pictures and objects anchored in the text (the character 0x01): form
// fields go to their import; every other picture, and OLE objects, take
// their place in the text as a drawing item of their computed size and
// outside distances (from the picture header) holding a picture frame.
#include <algorithm>
#include <cstring>

#include "base/compound_stream.h"
#include "base/int_math.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/objects/picture_frame.h"
#include "shapes/frame_object_shapes.h"
#include "pictures/picture_record.h"
#include "wordformat/word_colour_convert.h"
#include "wordformat/word_picture_header.h"
#include "wordimport/word_importer.h"
#include "wordimport/word_ole_objects.h"
#include "wordimport/word_picture_import.h"

namespace {

constexpr uint32_t kFltFormText = 70, kFltFormCheckBox = 71, kFltFormDropDown = 83;
constexpr uint32_t kFltFormTextResult = 256;
constexpr uint32_t kFltShape = 95;
constexpr int16_t kDefaultGoal = 1440;
constexpr int16_t kMmDrawing = 100, kMmDrawingLinked = 94;

int32_t Units(int32_t twips) { return MulDivRound(twips, 1200, 1440); }

// The picture header at fcPic, or the defaults of a missing picture (an
// empty frame); true when the header is the file's.
bool ReadHeader(WordImporter* im, const Chp* chp, PictureHeader* picf) {
    ResetPictureHeader(picf, im->version);
    CompoundStream* data = im->dataStream;
    const uint32_t expected = PictureHeaderSize(im->version);
    bool ok = data && chp->fcPic >= 0 && data->GetSize() >= 4 && uint32_t(chp->fcPic) < data->GetSize() - 4;
    if (ok) {
        uint8_t head[6] = {};
        ok = data->Seek(chp->fcPic, 0) == chp->fcPic && data->Read(head, 6) == 6;
        const uint32_t lcb = uint32_t(head[0] | head[1] << 8 | head[2] << 16 | uint32_t(head[3]) << 24);
        const uint16_t cbHeader = uint16_t(head[4] | head[5] << 8);
        ok = ok && cbHeader == expected && lcb >= cbHeader && uint64_t(chp->fcPic) + lcb <= data->GetSize();
    }
    if (!ok || !ReadPictureHeader(picf, data, uint32_t(chp->fcPic), im->version)) {
        ResetPictureHeader(picf, im->version);
        picf->dxaGoal = picf->dyaGoal = kDefaultGoal;
        picf->mx = picf->my = 1000;
        picf->mm = 8;  // an empty frame, not "no picture"
        ok = false;
    }
    FreePictureHeader(picf);  // the picture's import reads the bytes again
    return ok;
}

// A crop as an outside distance: negative crops move the frame's border out.
int16_t Outside(int16_t crop, uint16_t scale) {
    return int16_t(crop < 0 ? -Units(int32_t(crop) * scale / 1000) : 0);
}

}  // namespace

int ImportObjectAnchor(WordImporter* im, const Chp* chp, uint32_t cp, int kind) {
    // A shape field's place is its shape's anchor, kept at the drawn-object character.
    if (!chp || chp->fcPic == -1 || IsFieldKindOpen(im, kFltShape)) return 1;
    if (chp->byte1 & 0x40) {  // fData
        if (IsFieldKindOpen(im, kFltFormText) || IsFieldKindOpen(im, kFltFormCheckBox) ||
            IsFieldKindOpen(im, kFltFormDropDown))
            return ImportFormFieldData(im, chp, cp, kind);
        return 1;
    }
    if (IsFieldKindOpen(im, kFltFormTextResult) || im->skipFieldText) return 1;
    const bool ole = (chp->byte1 & 0x80) != 0;
    if (!ole && (chp->byte1 & 0x08)) return 1;  // fObj without an object
    if (ole) return ImportOleObject(im, chp, cp, kind);
    PictureHeader picf;
    const bool found = ReadHeader(im, chp, &picf);
    if (picf.mm == 0) return 1;  // no picture
    // The result picture of an EMBED field shows the field's object.
    const bool embedded = im->pendingObject.ole2 && im->pendingObject.objectId != -1;
    const int32_t objectId = im->pendingObject.objectId;
    if (embedded) {
        im->pendingObject.ole2 = 0;
        im->pendingObject.consumed = 1;
    }
    wchar_t linked[261] = {};
    PictureRecord* picture = found ? ReadWordPicture(im, uint32_t(chp->fcPic), picf, linked) : nullptr;
    const uint32_t at = uint32_t(chp->fcPic);
    DrawingInlineObject* item = nullptr;
    const int result = found && (picf.mm == kMmDrawingLinked || picf.mm >= kMmDrawing)
                           ? ImportDrawnPicture(im, picf, at, picture, &item)
                           : AppendPictureItem(im, picf, picture, found ? &at : nullptr, &item);
    // A picture only linked by name keeps the name and not its bytes.
    if (PictureFrameObject* frame = linked[0] && item ? AsPictureFrame(item->drawObject) : nullptr) {
        frame->sourceName.Assign(linked);
        frame->kept = 0;
    }
    if (embedded && item && item->drawObject) KeepObjectStorage(im, objectId, item);
    if (picture && picture->GetRefCount() == 0) DestroyPictureRecord(picture);  // no frame took it
    return result;
}

int AppendPictureItem(WordImporter* im, const PictureHeader& picf, PictureRecord* picture, const uint32_t* headerAt,
                      DrawingInlineObject** made) {
    const int32_t width = Units(picf.dxaGoal) - Units(picf.dxaCropLeft) - Units(picf.dxaCropRight);
    const int32_t height = Units(picf.dyaGoal) - Units(picf.dyaCropTop) - Units(picf.dyaCropBottom);
    const int16_t outside[4] = {Outside(picf.dxaCropLeft, picf.mx), Outside(picf.dyaCropTop, picf.my),
                                Outside(picf.dxaCropRight, picf.mx), Outside(picf.dyaCropBottom, picf.my)};
    DrawingInlineObject* item = AppendDrawingItem(im, int32_t(int64_t(width) * picf.mx / 1000),
                                                  int32_t(int64_t(height) * picf.my / 1000), outside);
    if (!item) return 0;
    // A header that holds a shape without a picture shows the shape.
    if (!picture && headerAt) item->drawObject = ReadWordPictureShape(im, *headerAt, picf, item->width, item->height);
    if (!item->drawObject) item->drawObject = MakeWordPictureFrame(picf, picture, item->width, item->height, im->version);
    if (made) *made = item;
    return 1;
}

// The picture settings of the shape stored with a picture (brightness,
// contrast, gamma, grey or two-colour rendering) on the frame made from the
// picture header, which holds the crop and the borders.
static void TakePictureColours(DrawObject* shape, DrawObject* frame) {
    const PictureFrameObject* from = AsPictureFrame(shape);
    PictureFrameObject* to = AsPictureFrame(frame);
    if (!from || !to) return;
    const PictureAttributes& a = from->pictureAttributes;
    PictureAttributes& b = to->pictureAttributes;
    b.brightness = a.brightness;
    b.contrast = a.contrast;
    b.gamma = a.gamma;
    b.colourMode = a.colourMode;
    b.duotone1 = a.duotone1;
    b.duotone2 = a.duotone2;
}

int ImportDrawnPicture(WordImporter* im, const PictureHeader& picf, uint32_t headerAt, PictureRecord* picture,
                       DrawingInlineObject** made) {
    // A picture of the drawing records whose shape is a horizontal rule is
    // the rule, not a picture.
    HorizontalRuleInfo rule;
    uint32_t start = headerAt + picf.cbHeader, length = picf.lcb > picf.cbHeader ? picf.lcb - picf.cbHeader : 0;
    if (picf.mm != kMmDrawing && length > 0 && im->dataStream) {
        // A linked picture's name comes first.
        uint8_t nameLength = 0;
        if (im->dataStream->Seek(int32_t(start), 0) != int32_t(start) || im->dataStream->Read(&nameLength, 1) != 1)
            length = 0;
        length = length > 1u + nameLength ? length - 1u - nameLength : 0;
        start += 1u + nameLength;
    }
    DrawObject* shape = length ? ReadShapeFromDataStream(im, start, length, nullptr, &rule) : nullptr;
    if (!shape || !rule.isRule) {
        DrawingInlineObject* item = nullptr;
        const int result = AppendPictureItem(im, picf, picture, &headerAt, &item);
        if (shape && item) TakePictureColours(shape, item->drawObject);
        if (made) *made = item;
        if (shape) shape->Release();
        return result;
    }
    const int32_t type = shape->GetTypeCode();
    const bool frame = type == kTypePictureFrame || (type >= kTypeOleFrameFirst && type <= kTypeOleFrameLast);
    const Shape* filled = frame ? nullptr : AsShape(shape);
    const uint32_t colour = filled ? uint32_t(filled->fill.color) & 0xFFFFFF : 0;
    const bool shaded = rule.shaded && !frame;
    shape->Release();
    return AppendRuleItem(im, rule, colour, shaded);
}

int AppendRuleItem(WordImporter* im, const HorizontalRuleInfo& info, uint32_t colour, bool shaded) {
    Document* doc = im->document;
    HorizontalRuleObject* rule = NewCheckBoxField(doc, 0);
    if (!rule) return 0;
    rule->flags = kObjectInText;
    rule->ruleFlags = uint8_t((shaded ? 2 : 1) | (info.percent || info.width == 0 ? 4 : 0));
    rule->alignment = uint8_t(info.alignment);
    rule->ruleWidth = int16_t(info.width == 0 ? 100 : std::clamp(info.width, 1, 32767));
    rule->ruleHeight = uint16_t(std::clamp(info.height, 1, 32000));
    rule->colours[0] = uint16_t(ConvertColorToIndex(colour));
    if (shaded) {
        // The lighter colour: each channel half way to white.
        auto lighter = [](uint32_t c) { return c + (256 - c) / 2 > 255 ? 255u : c + (256 - c) / 2; };
        const uint32_t light = lighter(colour & 0xFF) | lighter((colour >> 8) & 0xFF) << 8 | lighter((colour >> 16) & 0xFF) << 16;
        rule->colours[1] = uint16_t(ConvertColorToIndex(light));
    }
    const uint32_t handle = RegisterObjectHandle(doc, rule);
    if (!handle) {
        FreeInlineObject(doc, rule);
        return 0;
    }
    const uint16_t item[kObjectEscUnits] = {kEscObject, 0, uint16_t(handle), uint16_t(handle >> 16), kEscObject};
    if (!AppendImportText(im, item, kObjectEscUnits)) {
        ReleaseObjectHandle(doc, handle);
        FreeInlineObject(doc, rule);
        return 0;
    }
    return 1;
}

DrawingInlineObject* AppendDrawingItem(WordImporter* im, int32_t width, int32_t height, const int16_t outside[4]) {
    Document* doc = im->document;
    auto* object = static_cast<DrawingInlineObject*>(
        NewInlineObject(doc, kObjectDrawing, sizeof(DrawingInlineObject), kObjectInText));
    if (!object) return nullptr;
    object->drawObject = nullptr;
    object->anchorStory = im->currentTarget;
    object->width = width;
    object->height = height;
    for (int i = 0; i < 4; ++i) object->wrapDistances[i] = outside ? outside[i] : 0;
    return AppendObjectToText(im, object) ? object : nullptr;
}

int AppendObjectToText(WordImporter* im, InlineObject* object) {
    Document* doc = im->document;
    const uint32_t handle = RegisterObjectHandle(doc, object);
    if (!handle) {
        FreeInlineObject(doc, object);
        return 0;
    }
    const uint16_t item[kObjectEscUnits] = {kEscObject, 0, uint16_t(handle), uint16_t(handle >> 16), kEscObject};
    if (!AppendImportText(im, item, kObjectEscUnits)) {
        ReleaseObjectHandle(doc, handle);
        FreeInlineObject(doc, object);
        return 0;
    }
    return 1;
}
