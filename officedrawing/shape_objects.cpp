#include "officedrawing/shape_objects.h"
#include "base/thread_roles.h"
#include "base/hook_registry.h"

#include <cmath>
#include <cstring>
#include <new>

#include "base/byte_order.h"
#include "base/memory_stream.h"
#include "base/paths.h"
#include "drawing/draw_object.h"
#include "drawing/host/drawing_host.h"
#include "drawing/objects/group_object.h"
#include "officedrawing/blip_store.h"
#include "officedrawing/preset_mapping.h"
#include "officedrawing/shape_attributes.h"
#include "officedrawing/shape_properties.h"
#include "pictures/linked_picture_path.h"
#include "pictures/picture_record.h"
#include "drawing/objects/connector_object.h"
#include "drawing/objects/line_object.h"
#include "drawing/objects/ole_frame.h"
#include "drawing/objects/picture_frame.h"
#include "drawing/objects/text_effect.h"
#include "drawing/forms/form_controls.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"
#include "services/busy_state.h"
#include "services/debug_log.h"

namespace {

constexpr double kPi = 3.14159265359;

int32_t AnchorToDocument(int32_t v) {
    const double d = double(v) * 0.012;
    return int32_t(v > 0 ? d + 0.5 : d - 0.5);
}

int32_t RoundHalfAway(double v) { return int32_t(v >= 0 ? v + 0.5 : v - 0.5); }

// The picture properties of the washout look, 16.16 fixed point.
constexpr int32_t kWashoutContrast = 0x4CCD, kWashoutBrightness = 0x599A;

// Shapes that no object class serves yet are passed over, and the debug
// log says why.
DrawObject* PassOver(const ShapePropertySet& set, const wchar_t* why) {
    LogPrintf(1, L"drawing shape %d (type %d) passed over: %ls", int(set.spid), int(set.spt), why);
    return nullptr;
}

// A vertex coordinate mapped from the geometry rectangle to -1..1.
double GeometryCoordinate(uint32_t v, int32_t low, int32_t high) {
    if (low == high) return double(low);
    return 2.0 * double(uint32_t(v - uint32_t(low))) / (double(high) - double(low)) - 1;
}

// Freeforms from their vertices and segments: straight segments, and cubic
// curves with their two control points (corner vertices, so that the line
// object keeps the handles as given).
DrawObject* MakeFreeform(ShapePropertySet* set) {
    const ComplexArray& vertices = set->vertices;
    if (!vertices.data || vertices.count <= 1 || vertices.count > kMaxLineVertices ||
        (vertices.elementSize != 4 && vertices.elementSize != 8))
        return nullptr;
    const int32_t left = set->Value(prop::geoLeft), top = set->Value(prop::geoTop);
    const int32_t right = set->Value(prop::geoRight), bottom = set->Value(prop::geoBottom);
    struct GeometryPoint {
        double x, y;
    };
    auto vertex = [&](int32_t i, GeometryPoint* p) {
        if (i < 0 || i >= vertices.count) return false;
        const uint8_t* e = vertices.GetElement(i);
        const uint32_t x = vertices.elementSize == 4 ? LoadU16(e) : LoadU32(e);
        const uint32_t y = vertices.elementSize == 4 ? LoadU16(e + 2) : LoadU32(e + 4);
        p->x = GeometryCoordinate(x, left, right);
        p->y = GeometryCoordinate(y, top, bottom);
        return true;
    };
    DrawObject* object = CreateDrawObject(kTypeFreeform, 0);
    LineObject* line = AsLineObject(object);
    if (!line) {
        if (object) object->Release();
        return nullptr;
    }
    line->ResetVertices();
    const int32_t path = set->Value(prop::shapePath);
    const ComplexArray& segments = set->segmentInfo;
    const int32_t segmentCount = segments.data && segments.elementSize == 2 ? segments.count : 0;
    int32_t v = 0, s = 0;
    bool done = false, havePrevious = false;
    while (!done) {
        bool point = false, curve = false, close = false;
        if (path == 4) {
            if (s >= segmentCount) break;  // a segment list that ends without its end code
            const uint16_t code = LoadU16(segments.GetElement(s));
            switch (code) {
                case 0x4000:
                case 0x0001: point = true; break;
                case 0x2001: point = curve = true; break;
                case 0x6001: close = true; break;
                case 0x8000: done = true; break;
                default:
                    LogDrawingMessage("<font color=red>ERROR: Unknown segment code 0x%X in pSegmentInfo.</font>", code);
                    object->Release();
                    return nullptr;
            }
            ++s;
            if (point) ++s;  // the vertex kind that follows each point
            if (s >= segmentCount - 1) done = true;
        } else {
            point = v < vertices.count;
            if (point) curve = path == 2 || path == 3;
            else done = true, close = path == 1 || path == 3;
        }
        if (point) {
            GeometryPoint p, in = {0, 0}, out = {0, 0};
            bool curved = false;
            if (curve) {
                if (havePrevious) curved = vertex(v++, &out);  // the previous node's outgoing control
                if (!vertex(v++, &in)) curved = false;         // this node's incoming control
            }
            if (!vertex(v++, &p)) break;  // more vertices asked for than given
            LineVertex* previous = line->firstVertex ? line->firstVertex->prev : nullptr;
            LineVertex* made = line->AddVertex(p.x, p.y, nullptr, 0);
            if (!made) break;
            made->kind = kVertexCorner;
            made->inCurved = made->outCurved = 0;
            if (curved && previous) {
                previous->outX = out.x, previous->outY = out.y, previous->outCurved = 1;
                made->inX = in.x, made->inY = in.y, made->inCurved = 1;
            }
            havePrevious = true;
        }
        if (close) line->closed = 1;
    }
    if (line->CountVertices() < 2) {
        object->Release();
        return nullptr;
    }
    return object;
}

DrawObject* MakeLine() {
    DrawObject* object = CreateDrawObject(kTypeLine, 0);
    if (object && !AsLineObject(object)) {
        object->Release();
        return nullptr;
    }
    return object;
}

// Straight (32), bent (33..36) and curved (37..40) connectors with their
// bends from the adjust properties.
DrawObject* MakeConnector(const ShapePropertySet& set) {
    const int32_t spt = set.spt;
    const int32_t type = spt == 32 ? kTypeConnectorFirst : spt <= 36 ? kTypeConnectorFirst + 1 : kTypeConnectorLast;
    const int32_t bends = spt == 32 ? 0 : spt <= 36 ? spt - 33 : spt - 37;
    DrawObject* object = CreateDrawObject(type, 0);
    ConnectorObject* connector = AsConnector(object);
    if (!connector) {
        if (object) object->Release();
        return nullptr;
    }
    connector->bendCount = bends < kMaxConnectorBends ? bends : kMaxConnectorBends;
    for (int32_t i = 0; i < connector->bendCount; ++i) {
        const OptionalValue* slot = set.Slot(prop::adjustValue0 + i);
        connector->SetAdjust(i, slot && slot->present ? (slot->value - 10800) / 10800.0 : 0.0);
    }
    return object;
}

// Names of linked pictures and of the document: 261 characters and the end.
constexpr int kLinkedNameCapacity = 262;

MissingPicturePrompt gMissingPicturePrompt = nullptr;


// The linked picture file of a shape, tried as the shape names it and
// beside the document. A name the shape gives with the document's folder
// in place goes back into the shape's name; a file found nowhere leaves
// the name as given.
PictureRecord* LoadLinkedPicture(ShapePropertySet* set, const wchar_t* document, wchar_t* given) {
    wchar_t name[kLinkedNameCapacity] = {};
    wcsncpy(name, set->pictureName.GetText(), kLinkedNameCapacity - 1);
    wcscpy(given, name);
    wchar_t docDrive[kLinkedNameCapacity] = {}, docFolder[kLinkedNameCapacity] = {};
    const int docParts = document[0] ? SplitPath(document, docDrive, docFolder, nullptr, nullptr) : 0;
    const bool docHasDrive = (docParts & (kPathHasDrive | kPathIsNetwork)) != 0;
    auto hasDrive = [](const wchar_t* path) {
        return (SplitPath(path, nullptr, nullptr, nullptr, nullptr) & (kPathHasDrive | kPathIsNetwork)) != 0;
    };
    if (document[0] && name[0] == L'.' && name[1] == L'\\') {
        if (const wchar_t* resolved = ResolveRelativePath(document, name + 2); resolved && resolved[0]) {
            wcsncpy(name, resolved, kLinkedNameCapacity - 1);
            wcscpy(given, name);
            set->pictureName.Assign(name);
        }
    } else if (name[0] == L'\\') {
        wchar_t folder[kLinkedNameCapacity] = {}, file[kLinkedNameCapacity] = {}, extension[kLinkedNameCapacity] = {};
        SplitPath(name, nullptr, folder, file, extension);
        if (!hasDrive(name) && docHasDrive) MakePath(name, docDrive, folder, file, extension);
    } else if (!hasDrive(name) && docHasDrive) {
        MakePath(name, docDrive, docFolder, given, nullptr);
    }
    PictureRecord* picture = LoadLinkedPictureFile(name, document, 0);
    if (!picture) {
        wchar_t file[kLinkedNameCapacity] = {}, extension[kLinkedNameCapacity] = {};
        SplitPath(name, nullptr, nullptr, file, extension);
        MakePath(name, docDrive, docFolder, file, extension);
        set->pictureName.Assign(name);
        picture = LoadLinkedPictureFile(name, document, 0);
        if (!picture) set->pictureName.Assign(given);
    }
    return picture;
}

// The user hears once of a linked picture found nowhere, unless the view
// was told to ask no more; answer 2 tells it so.
void ReportMissingPicture(const wchar_t* document, const wchar_t* given) {
    LogPrintf(1, L"linked picture %ls not found", given);
    if (!gMissingPicturePrompt || HostGetDocumentNotice()) return;
    if (AskAboutMissingPicture(HostGetViewWindow(), document, given) == 2) HostSetDocumentNotice(1);
}

// The picture (linked by name, else by BLIP number) and its settings.
void FillPictureFrame(ShapePropertySet* set, const BlipStore* blips, PictureFrameObject* frame) {
    PictureRecord* picture = nullptr;
    const int32_t flags = set->Value(prop::pibFlags);
    if ((flags & 0x4) && (flags & 0x3) == 2 && set->pictureName.GetLength()) {
        wchar_t document[kLinkedNameCapacity] = {}, given[kLinkedNameCapacity] = {};
        HostGetDocumentPath(document);
        picture = LoadLinkedPicture(set, document, given);
        if (!picture) ReportMissingPicture(document, given);
    } else if (blips) {
        picture = blips->GetPicture(set->Value(prop::pib) - 1);
        // A store entry whose picture could not be had keeps its number
        // with a placeholder: the frame shows no picture.
        if (picture && picture->kind == kKindOther) picture = nullptr;
    }
    if (picture) frame->SetPicture(picture, set->pictureName.GetLength() ? set->pictureName.GetText() : nullptr);
    else if (set->pictureName.GetLength()) frame->sourceName.AssignHolder(set->pictureName);
    PictureAttributes& a = frame->pictureAttributes;
    if (set->nativePresent[kNativePicture]) {
        static_assert(sizeof(PictureAttributes) == 13 * 4, "picture settings");
        memcpy(&a, set->nativePicture.settings, sizeof a);
        return;
    }
    const uint32_t transparent = uint32_t(set->Value(prop::pictureTransparent));
    a.transparentColour = set->DecodeShapeColor(transparent);
    a.transparencyMode = transparent ? 2 : 1;
    a.cropLeft = RoundHalfAway(FixedToDouble(set->Value(prop::cropFromLeft)) * 10000);
    a.cropTop = RoundHalfAway(FixedToDouble(set->Value(prop::cropFromTop)) * 10000);
    a.cropRight = RoundHalfAway(FixedToDouble(set->Value(prop::cropFromRight)) * 10000);
    a.cropBottom = RoundHalfAway(FixedToDouble(set->Value(prop::cropFromBottom)) * 10000);
    a.contrast = RoundHalfAway(FixedToDouble(set->Value(prop::pictureContrast)) * 100);
    a.brightness = RoundHalfAway(FixedToDouble(set->Value(prop::pictureBrightness)) * 200);
    // "Washout" (brightness 85 %, contrast 15 %, the look of a picture
    // watermark) is stored as this one pair: the picture shows light, its
    // colours between 85 % and 100 % white. Read as brightness and
    // contrast apart it turned white.
    if (set->Value(prop::pictureContrast) == kWashoutContrast && set->Value(prop::pictureBrightness) == kWashoutBrightness) {
        a.contrast = 15;
        a.brightness = 43;
    }
    if (set->Value(prop::pictureGamma)) a.gamma = RoundHalfAway(FixedToDouble(set->Value(prop::pictureGamma)) * 100);
    a.colourMode = set->Flag(flag::pictureGray).value ? 1 : set->Flag(flag::pictureBiLevel).value ? 2 : 0;
    if (set->Value(prop::clwPicFg) != -1) a.duotone1 = set->Value(prop::clwPicFg) & 0xFFFFFF;
    if (set->Value(prop::clwPicBg) != -1) a.duotone2 = set->Value(prop::clwPicBg) & 0xFFFFFF;
}

// A form control's record, caption, values and item lists from the own
// record, else its background from the fill.
void FillFormControl(const ShapePropertySet& set, FormControlObject* control) {
    if (set.nativePresent[kNativeControl]) {
        MemoryReader record(set.controlRecord, kControlFontAttributesBytes);
        ReadControlFontAttributes(&record, &control->attributes);
        if (set.controlName.GetLength()) control->caption.AssignHolder(set.controlName);
        if (set.controlParameterCount > 0)
            control->SetValues(set.controlParameters, set.controlParameterCount < 2 ? set.controlParameterCount : 2);
        if (ControlItemList* list = control->GetItemList(0)) list->CopyFrom(set.destinationItems);
        if (ControlItemList* list = control->GetItemList(1)) list->CopyFrom(set.sourceItems);
        return;
    }
    const int32_t type = control->GetTypeCode();
    if (type != 20 && type != 22 && type != 23 && type != 24) return;
    control->attributes.opaque = set.Flag(flag::fFilled).value ? 1 : 0;
    if (control->attributes.opaque) control->attributes.backColor = set.DecodeShapeColor(uint32_t(set.Value(prop::fillColor)));
}

// The text and font of a text effect.
void FillTextEffect(const ShapePropertySet& set, TextEffectObject* effect) {
    effect->text.AssignHolder(set.gtextUnicode);
    TextEffectAttributes& a = effect->attributes;
    if (set.nativePresent[kNativeText]) {
        a = set.nativeText;
        return;
    }
    memset(a.fontName, 0, sizeof a.fontName);
    wcsncpy(a.fontName, set.gtextFontName.GetText() ? set.gtextFontName.GetText() : L"", 31);
    a.fontSize = int32_t(FixedToDouble(set.Value(prop::gtextSize)) * 100);
    a.spacing = int32_t(FixedToDouble(set.Value(prop::gtextSpacing)) * 100);
    a.lineSpacing = 100;
    const struct {
        int32_t flag;
        uint8_t bit;
    } styles[] = {{flag::gtextFBold, kTextEffectBold},         {flag::gtextFItalic, kTextEffectItalic},
                  {flag::gtextFUnderline, kTextEffectUnderline}, {flag::gtextFKern, kTextEffectKerning},
                  {flag::gtextFVertical, kTextEffectVertical},   {flag::gtextFNormailze, kTextEffectNormalised}};
    for (const auto& style : styles)
        a.styleFlags = uint8_t(set.Flag(style.flag).value ? (a.styleFlags | style.bit) : (a.styleFlags & ~style.bit));
    static const int32_t kAlignments[6] = {5, 1, 0, 2, 4, 3};
    const int32_t align = set.Value(prop::gtextAlign);
    a.alignment = align >= 0 && align <= 5 ? kAlignments[align] : 1;
}

DrawObject* ChooseObject(ShapePropertySet* set, const BlipStore* blips) {
    const int32_t spt = set->spt;
    if (set->shapeFlags & fsp::fGroup) return new (std::nothrow) GroupObject;
    if (spt == 202) return CreateDrawObject(kTypeTextBox, 0);
    const uint16_t clientKind = set->client.Kind();
    if (spt == 201 && clientKind >= 7 && clientKind <= 20) {
        const int32_t type = clientKind == 11 ? 20 : clientKind == 19 ? 24 : clientKind == 20 ? 21 : 22;
        DrawObject* control = CreateDrawObject(type, 0);
        if (control) FillFormControl(*set, static_cast<FormControlObject*>(control));
        return control ? control : PassOver(*set, L"form controls are not built yet");
    }
    // A rectangle that names a picture is a picture frame: Word stores its
    // pictures so.
    const bool picture = spt == 75 || (spt == 1 && set->IsSet(prop::pib) && set->Value(prop::pib) > 0);
    if (picture || spt == 205 || (set->shapeFlags & fsp::fOleShape)) {
        const bool ole = spt == 205 || (set->shapeFlags & fsp::fOleShape) || set->client.OleMarker() != 0;
        DrawObject* object = CreateDrawObject(ole ? kTypeOleFrameFirst : kTypePictureFrame, 0);
        // The frame takes an object the set owns (one it only names stays
        // with its frame); attaching it clears the frame's picture, which
        // the shape's own then replaces.
        OleFrameObject* oleFrame = ole ? AsOleFrame(object) : nullptr;
        if (oleFrame && set->oleOwned && set->oleItem && set->oleStorage &&
            oleFrame->SetOleItem(static_cast<OleContainer*>(set->oleStorage), static_cast<OleObjectSite*>(set->oleItem))) {
            set->oleItem = nullptr;
            set->oleStorage = nullptr;
        }
        if (PictureFrameObject* frame = AsPictureFrame(object)) {
            FillPictureFrame(set, blips, frame);
            frame->kept = (set->Value(prop::pibFlags) & 0x4) ? 0 : 1;
        }
        return object;
    }
    if (spt == 20) return MakeLine();
    if (spt >= 32 && spt <= 40) return MakeConnector(*set);
    if ((spt >= 24 && spt <= 31) || (spt >= 136 && spt <= 175)) {
        DrawObject* effect = ImportPresetShape(set);
        if (!effect) effect = CreateDrawObject(kTypeTextEffect, 0);
        if (TextEffectObject* text = AsTextEffect(effect)) FillTextEffect(*set, text);
        return effect ? effect : PassOver(*set, L"text effects are not built yet");
    }
    if (spt == 19) {
        DrawObject* arc = CreateDrawObject(124, 0);
        return arc ? arc : PassOver(*set, L"the arc shape is not built yet");
    }
    if (spt != 0) {
        DrawObject* object = nullptr;
        if (set->nativePresent[kNativeCommon]) {
            object = CreateDrawObject(set->nativeCommon.typeCode, 0);
        } else {
            object = ImportPresetShape(set);
            if (Shape* shape = AsShape(object); shape && shape->GetTypeCode() == 101) shape->adjusts[1] = -1.0;
        }
        return object ? object : PassOver(*set, L"no class for its shape type yet");
    }
    if (set->vertices.count > 1) {
        DrawObject* freeform = MakeFreeform(set);
        return freeform ? freeform : PassOver(*set, L"its path could not be read");
    }
    return nullptr;
}

uint32_t AttributeMaster(const ShapePropertySet& set) {
    auto any = [&](std::initializer_list<int32_t> ids) {
        for (int32_t id : ids)
            if (set.IsSet(id)) return true;
        return false;
    };
    auto range = [&](int32_t first, int32_t last) {
        for (int32_t id = first; id <= last; ++id)
            if (set.IsSet(id)) return true;
        return false;
    };
    uint32_t mask = 0;
    if (set.Flag(flag::fFilled).present) mask |= kAttrFillOn;
    if (set.IsSet(prop::fillType)) mask |= kAttrFillKind;
    if (set.IsSet(prop::fillColor)) mask |= kAttrFillColor;
    if (set.IsSet(prop::fillBackColor)) mask |= kAttrFillColor2;
    if (set.IsSet(prop::fillOpacity)) mask |= kAttrFillTransparency;
    if (set.IsSet(prop::fillBlip) || set.embeddedFillPresent) mask |= kAttrFillPicture;
    if (range(prop::fillAngle, prop::fillToBottom)) mask |= kAttrFillGradient;
    if (set.Flag(flag::fLine).present) mask |= kAttrLineOn;
    if (set.IsSet(prop::lineDashing)) mask |= kAttrLineDash;
    if (set.IsSet(prop::lineColor)) mask |= kAttrLineColor;
    if (set.IsSet(prop::lineWidth)) mask |= kAttrLineWidth;
    if (set.IsSet(prop::lineStyle) || range(prop::lineStartArrowhead, prop::lineEndArrowLength)) mask |= kAttrLineCompound;
    if (set.Flag(flag::fShadow).present) mask |= kAttrShadowOn;
    if (any({prop::shadowColor, prop::shadowHighlight})) mask |= kAttrShadowColor;
    if (set.IsSet(prop::shadowOpacity)) mask |= kAttrShadowTransparency;
    if (range(prop::shadowOffsetX, prop::shadowOriginY)) mask |= kAttrShadowGeometry;
    if (set.Flag(flag::f3D).present) mask |= kAttrVolumeOn;
    if (set.IsSet(prop::c3DExtrusionColor)) mask |= kAttrVolumeColor;
    if (any({prop::c3DExtrudeForward, prop::c3DExtrudeBackward, prop::c3DYRotationAngle, prop::c3DXRotationAngle,
             prop::c3DRenderMode}) ||
        range(prop::c3DXViewpoint, prop::c3DSkewAmount) || set.Flag(flag::fc3DParallel).present)
        mask |= kAttrVolumeDirection;
    if (any({prop::c3DSpecularAmt, prop::c3DDiffuseAmt}) || range(prop::c3DAmbientIntensity, prop::c3DFillIntensity))
        mask |= kAttrVolumeLighting;
    if (range(prop::adjustValue0, prop::adjustValue0 + 9)) mask |= kAttrAdjusts;
    return mask;
}

}  // namespace

void SetMissingPicturePrompt(MissingPicturePrompt prompt) { gMissingPicturePrompt = prompt; }

int AskAboutMissingPicture(HWND owner, const wchar_t* documentPath, const wchar_t* name) {
    if (!gMissingPicturePrompt) return 0;
    if (IsOffMainThread()) {
        NoteMainThreadNeeded("a missing picture");
        return 0;
    }
    ReleaseCapture();
    EnterModalState();
    const int answer = gMissingPicturePrompt(owner, documentPath, name);
    LeaveModalState();
    return answer;
}

PictureRecord* LoadLinkedPictureFile(const wchar_t* name, const wchar_t* documentPath, int32_t kind) {
    wchar_t checked[kLinkedNameCapacity];
    if (!name || !CheckLinkedPicturePath(name, documentPath && documentPath[0] ? documentPath : nullptr, checked,
                                         kLinkedNameCapacity) ||
        !IsLinkedPathDiskFile(checked))
        return nullptr;
    return LoadPictureRecordFromFile(checked, kind);
}

int32_t EmuToDocument(int32_t emu) {
    const double v = double(emu) * 0.001312336;
    return int32_t(emu > 0 ? v + 0.5 : v - 0.5);
}

DrawObject* ShapePropertiesToObject(ShapePropertySet* set, const BlipStore* blipStore) {
    if (set->client.Flags() & 0x20) return nullptr;
    if (set->IsSet(prop::fNoDrawCanvas) && set->Value(prop::fNoDrawCanvas) == 0 && set->spt == 75) set->spt = 1;
    DrawObject* object = ChooseObject(set, blipStore);
    if (!object) return nullptr;

    // Office Drawing turns clockwise, the drawing objects counter-clockwise.
    const double rotation = -FixedToDouble(set->Value(prop::rotation)) * kPi / 180;
    object->geometry.rotation = object->ownRotation = rotation;
    object->geometry.flipHorizontal = object->ownFlipHorizontal = (set->shapeFlags & fsp::fFlipH) ? 1 : 0;
    object->geometry.flipVertical = object->ownFlipVertical = (set->shapeFlags & fsp::fFlipV) ? 1 : 0;
    switch (set->anchorKind) {
        case 1: {
            const RECT r = {AnchorToDocument(set->anchorRect[0]), AnchorToDocument(set->anchorRect[1]),
                            AnchorToDocument(set->anchorRect[2]), AnchorToDocument(set->anchorRect[3])};
            object->bounds = r;
            object->geometry.left = r.left, object->geometry.top = r.top;
            object->geometry.right = r.right, object->geometry.bottom = r.bottom;
            HostSetItemRect(&r, object->hostItemData);
            break;
        }
        case 2: {
            const double w = double(set->groupRect[2]) - set->groupRect[0];
            const double h = double(set->groupRect[3]) - set->groupRect[1];
            // A group space without extent places its children at its origin.
            auto part = [](double v, double origin, double extent) { return extent != 0 ? (v - origin) / extent : 0.0; };
            object->groupAnchor = {part(set->anchorRect[0], set->groupRect[0], w),
                                   part(set->anchorRect[1], set->groupRect[1], h),
                                   part(set->anchorRect[2], set->groupRect[0], w),
                                   part(set->anchorRect[3], set->groupRect[1], h)};
            break;
        }
        case 3:
            if (set->clientAnchor) HostLoadItemData(set->clientAnchor, object->hostItemData);
            break;
        default: break;
    }
    if (set->nativePresent[kNativeRotationCentre]) {
        memcpy(&object->pivotX, set->nativeRotationCentre, 8);
        memcpy(&object->pivotY, set->nativeRotationCentre + 8, 8);
    }
    object->id = set->spid;
    if (set->name.GetLength()) object->SetName(set->name.GetText());
    if (set->description.GetLength()) object->description.AssignHolder(set->description);
    if (set->link.kind != kLinkNone) object->hyperlink.Assign(set->link);

    if (set->nativePresent[kNativeCommon]) {
        const NativeCommonBlock& c = set->nativeCommon;
        object->flags = c.optionFlags;
        object->extraFlags = 0;
        object->automaticMargins = c.textBox[0];
        for (int k = 0; k < 4; ++k) object->textMargins[k] = c.textBox[1 + k];
        object->textFrame = c.textBox[5];
        object->verticalAnchor = c.textBox[6];
        object->textDirection = c.textBox[7];
    } else {
        const uint16_t client = set->client.Flags();
        uint32_t f = object->flags & ~uint32_t(0xF7);
        if (!set->Flag(flag::fHidden).value) f |= kDrawFlagVisible;
        if (client & 0x1) f |= 0x2;
        if (client & 0x2) f |= kDrawFlagPrinted;
        if (client & 0x10) f |= 0x10;
        if (set->Flag(flag::fLockAspectRatio).value) f |= kDrawFlagAspectLocked;
        if (set->Flag(flag::fFitShapeToText).value) f |= kDrawFlagGrowsToText;
        if (client & 0x200) f |= 0x80;
        object->flags = f;
        object->extraFlags = client & 0xC0;
        object->textMargins[0] = EmuToDocument(set->Value(prop::dxTextLeft));
        object->textMargins[1] = EmuToDocument(set->Value(prop::dxTextTop));
        object->textMargins[2] = EmuToDocument(set->Value(prop::dxTextRight));
        object->textMargins[3] = EmuToDocument(set->Value(prop::dxTextBottom));
        object->automaticMargins = set->Flag(flag::fAutoTextMargin).value;
        if (set->IsSet(prop::txflTextFlow)) {
            const int32_t flow = set->Value(prop::txflTextFlow);
            object->textDirection = flow == 2 ? 3 : flow == 3 ? 1 : flow == 4 ? 2 : 0;
        }
        if (set->IsSet(prop::cdirFont) && set->Value(prop::cdirFont) >= 0 && set->Value(prop::cdirFont) <= 3)
            object->textDirection = set->Value(prop::cdirFont);
        if (set->IsSet(prop::anchorText)) {
            const int32_t a = set->Value(prop::anchorText);
            if (a == 0 || a == 3 || a == 6 || a == 8) object->verticalAnchor = 0;
            else if (a == 1 || a == 4) object->verticalAnchor = 1;
            else if (a == 2 || a == 5 || a == 7 || a == 9) object->verticalAnchor = 2;
        }
        const int32_t clw = set->Value(prop::clwFlags);
        if (clw != -1) {
            if (set->spt == 75) object->flags = (object->flags & ~0x20u) | ((clw & 0x8000) ? 0x20u : 0);
            object->flags = (object->flags & ~0x4u) | ((clw & 0x8000000) ? 0 : 0x4u);
            object->flags = (object->flags & ~0x2u) | ((clw & 0x1000000) ? 0 : 0x2u);
        }
    }
    object->textWrapping = set->Value(prop::WrapText);
    HostSetBehindText(set->Flag(flag::fBehindDocument).value, object->hostItemData);
    object->wrapDistances[0] = EmuToDocument(set->Value(prop::dxWrapDistLeft));
    object->wrapDistances[1] = EmuToDocument(set->Value(prop::dyWrapDistTop));
    object->wrapDistances[2] = EmuToDocument(set->Value(prop::dxWrapDistRight));
    object->wrapDistances[3] = EmuToDocument(set->Value(prop::dyWrapDistBottom));
    object->nextTextBox = set->Value(prop::hspNext);
    object->positionLocked = set->Flag(flag::fLockPosition).value;
    object->rotationLocked = set->Flag(flag::fLockRotation).value;
    object->canvas = set->IsSet(prop::fNoDrawCanvas) && set->Value(prop::fNoDrawCanvas) == 0 ? 1 : 0;
    if (set->nativePresent[kNativeMargins] && set->anchorKind != 3)
        HostSetWrapSide(uint32_t(set->nativePlacement), object->hostItemData);
    if (set->nativePresent[kNativeOrder]) object->orderKey = set->nativeOrder;
    if (set->Value(prop::hspMaster)) {
        uint32_t mask = 0;
        const int32_t ids[7] = {prop::anchorText,  prop::cdirFont,     prop::dxTextLeft, prop::dxTextRight,
                                prop::dxTextTop,   prop::dxTextBottom, -1};
        for (int k = 0; k < 6; ++k)
            if (set->IsSet(ids[k])) mask |= 1u << k;
        if (set->Flag(flag::fAutoTextMargin).present) mask |= 0x40;
        object->presenceMask = mask;
    }

    const int32_t type = object->GetTypeCode();
    Shape* shape = AsShape(object);
    if (shape && type != 1 && type != 19 && !(type >= 20 && type <= 29)) {
        if (set->Value(prop::hspMaster)) shape->attributeMask = AttributeMaster(*set);
        if (set->nativePresent[kNativeParameters])
            for (int i = 0; i < 10; ++i) shape->SetAdjust(i, set->nativeAdjusts[i]);
        FillFromShapeProperties(*set, blipStore, &shape->fill);
        // A straight line or a connector has no inside to fill.
        if (type == kTypeLine || (type >= 13 && type <= 15)) shape->fill.present = 0;
        LineFromShapeProperties(*set, type, &shape->line);
        VolumeFromShapeProperties(*set, &shape->volume);
        ShadowFromShapeProperties(*set, &shape->shadow);
    }
    return object;
}

// The program fills the hook at start-up (the wiring check looks).
QLV_HOOK_TABLE("MissingPicturePrompt", gMissingPicturePrompt)
