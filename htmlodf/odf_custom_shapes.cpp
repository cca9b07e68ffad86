// Custom shapes of an OpenDocument body: a "draw:custom-shape" is read as
// a rectangle; its enhanced geometry names the preset shape that takes the
// rectangle's place, with its adjust values from the modifiers and the
// handles, a fontwork name makes a text effect of the shape's text, and the
// extrusion settings become the shape's 3-D volume. The geometry's own
// equations and path are not evaluated: the preset draws itself.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>

#include "base/time_values.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "drawing/objects/group_object.h"
#include "drawing/objects/text_effect.h"
#include "htmlodf/odf_parse.h"
#include "htmlodf/odf_vocabulary.h"
#include "shapes/shape.h"
#include "shapes/shape_factory.h"

namespace {

// The one parse state shared by the functions below. ReadOdfCustomShape leaves the view box and
// the modifiers in its customShape, and ReadOdfShapeHandle then counts handles and adjusts there,
// so a geometry must be read before its handles.
OpenDocumentParse& S() { return OdfState(); }

constexpr double kPi = 3.14159265359;
// Room for a shape name in ReadOdfCustomShape's buffer, in wchar_t units.
constexpr int kShapeTypeUnits = 301;
// The single and double underline bits of a character format.
constexpr uint16_t kUnderlined = 0x70;

// A row of the two tables below. The name must be lower case, because NameIs folds only the name
// it is given. The number is a shape type code in kShapeNames and a text-effect variant in
// kFontwork.
struct NamedType {
    const char* name;
    int type;
};

// Searched in order; the first match wins.
const NamedType kShapeNames[] = {
    {"rectangle", 100}, {"round-rectangle", 101}, {"ellipse", 102}, {"isosceles-triangle", 106},
    {"right-triangle", 107}, {"trapezoid", 104}, {"diamond", 105}, {"parallelogram", 103}, {"pentagon", 110},
    {"hexagon", 108}, {"octagon", 109}, {"cross", 111}, {"ring", 117}, {"block-arc", 119}, {"can", 112},
    {"cube", 113}, {"paper", 115}, {"frame", 100}, {"smiley", 116}, {"sun", 122}, {"moon", 123}, {"heart", 120},
    {"forbidden", 118}, {"bracket-pair", 125}, {"left-bracket", 128}, {"right-bracket", 129}, {"brace-pair", 126},
    {"left-brace", 130}, {"right-brace", 131}, {"quad-bevel", 114}, {"col-60da8460", 114}, {"col-502ad400", 114},
    {"left-arrow", 201}, {"right-arrow", 200}, {"up-arrow", 202}, {"down-arrow", 203}, {"left-right-arrow", 204},
    {"up-down-arrow", 205}, {"mso-spt89", 210}, {"quad-arrow", 206}, {"notched-right-arrow", 217},
    {"pentagon-right", 218}, {"chevron", 219}, {"right-arrow-callout", 220}, {"left-arrow-callout", 221},
    {"up-arrow-callout", 222}, {"down-arrow-callout", 223}, {"left-right-arrow-callout", 224},
    {"up-down-arrow-callout", 225}, {"quad-arrow-callout", 226}, {"circular-arrow", 227},
    {"flowchart-process", 300}, {"flowchart-alternate-process", 301}, {"flowchart-decision", 302},
    {"flowchart-data", 303}, {"flowchart-predefined-process", 304}, {"flowchart-internal-storage", 305},
    {"flowchart-document", 306}, {"flowchart-multidocument", 307}, {"flowchart-terminator", 308},
    {"flowchart-preparation", 309}, {"flowchart-manual-input", 310}, {"flowchart-manual-operation", 311},
    {"flowchart-connector", 312}, {"flowchart-off-page-connector", 313}, {"flowchart-card", 314},
    {"flowchart-punched-tape", 315}, {"flowchart-summing-junction", 316}, {"flowchart-or", 317},
    {"flowchart-collate", 318}, {"flowchart-sort", 319}, {"flowchart-extract", 320}, {"flowchart-merge", 321},
    {"flowchart-stored-data", 323}, {"flowchart-delay", 328}, {"flowchart-sequential-access", 324},
    {"flowchart-magnetic-disk", 325}, {"flowchart-direct-access-storage", 326}, {"flowchart-display", 327},
    {"rectangular-callout", 500}, {"round-rectangular-callout", 501}, {"round-callout", 502},
    {"cloud-callout", 503}, {"line-callout-1", 510}, {"line-callout-2", 514}, {"line-callout-3", 510},
    {"bang", 401}, {"star4", 402}, {"star5", 403}, {"star8", 404}, {"star24", 406}, {"vertical-scroll", 412},
    {"horizontal-scroll", 413}, {"mso-spt21", 127},
};

// Fontwork names and their text-effect variants (0 none); all are type 16.
const NamedType kFontwork[] = {
    {"fontwork-plain-text", 1}, {"fontwork-wave", 25}, {"fontwork-inflate", 15}, {"fontwork-stop", 2},
    {"fontwork-curve-up", 23}, {"fontwork-curve-down", 24}, {"fontwork-triangle-up", 11},
    {"fontwork-triangle-down", 12}, {"fontwork-fade-right", 6}, {"fontwork-fade-left", 5}, {"fontwork-fade-up", 7},
    {"fontwork-fade-down", 8}, {"fontwork-slant-up", 3}, {"fontwork-slant-down", 4},
    {"fontwork-fade-up-and-right", 9}, {"fontwork-fade-up-and-left", 10}, {"fontwork-chevron-up", 13},
    {"fontwork-chevron-down", 14}, {"fontwork-arch-up-curve", 32}, {"fontwork-arch-down-curve", 33},
    {"fontwork-arch-left-curve", 0}, {"fontwork-arch-right-curve", 0}, {"fontwork-circle-curve", 31},
    {"fontwork-open-circle-curve", 0}, {"fontwork-arch-up-pour", 32}, {"fontwork-arch-down-pour", 33},
    {"fontwork-arch-left-pour", 0}, {"fontwork-arch-right-pour", 0}, {"fontwork-circle-pour", 31},
    {"fontwork-open-circle-pour", 0},
};

// Compares without regard to the case of ASCII letters in `name`; `keyword` is taken as it stands,
// so a keyword with a capital letter would never match.
bool NameIs(const wchar_t* name, const char* keyword) {
    for (; *name && *keyword; ++name, ++keyword) {
        const wchar_t a = *name >= 'A' && *name <= 'Z' ? wchar_t(*name - 'A' + 'a') : *name;
        if (a != wchar_t(*keyword)) return false;
    }
    // Both strings must end together; otherwise "star" would match "star4".
    return !*name && !*keyword;
}

// Returns null when no row matches. Callers need that to tell an unknown name from a fontwork row
// whose number is 0.
const NamedType* Find(const NamedType* table, size_t count, const wchar_t* name) {
    for (size_t i = 0; i < count; ++i)
        if (NameIs(name, table[i].name)) return &table[i];
    return nullptr;
}

// The numbers of a list separated by spaces (or commas), at most `count`.
int ReadNumbers(const char* text, double* out, int count) {
    // Returns how many numbers were read and leaves the rest of `out` untouched, so callers preset
    // their defaults there. A null or blank text gives 0. Parentheses count as separators, so "(1
    // 2 3)" gives three numbers.
    int n = 0;
    while (text && *text && n < count) {
        while (*text == ' ' || *text == ',' || *text == '(' || *text == ')') ++text;
        if (!*text) break;
        // A token longer than 63 characters is cut for parsing, and its remainder is skipped so
        // that it isn't read as a further number.
        wchar_t buffer[64];
        int k = 0;
        while (*text && *text != ' ' && *text != ',' && *text != ')' && k < 63) buffer[k++] = wchar_t(*text++);
        buffer[k] = 0;
        while (*text && *text != ' ' && *text != ',' && *text != ')') ++text;
        const double v = ParseWideDouble(buffer);
        // A value that isn't finite still takes its place as 0, which keeps the numbers after it
        // at their own index.
        out[n++] = std::isfinite(v) ? v : 0.0;
    }
    return n;
}

// Division for adjust values: a zero divisor or a result that isn't finite gives 0, so an empty
// view box can't put an infinity or NaN into a shape. A caller that writes 1 - Ratio then gets 1.
double Ratio(double a, double b) {
    if (b == 0 || !std::isfinite(a / b)) return 0;
    return a / b;
}

// Where the shape lies: the open group's children, the page that took it,
// or the drawing item of the text.
bool ReplaceObject(DrawObject* old, DrawObject* replacement) {
    // Puts `replacement` into the slot that holds `old` and moves that slot's reference with it.
    // Returns false, with page and inline item unchanged, when `old` is in none of the places
    // searched.
    OpenDocumentParse& s = S();
    // The top of the stack is the shape itself, so the search for an enclosing group starts one
    // below it.
    for (int i = s.shapeDepth - 2; i >= 0; --i) {
        const OdfShapeNode& n = s.shapeStack[i];
        if (n.element == kOdfEDrawG) {
            GroupObject* group = AsGroupObject(n.object);
            return group && ReplaceInObjectList(&group->children, old, replacement);
        }
        // A shape whose text has started holds this one in that text, so a group further out isn't
        // its direct owner and the search ends.
        if (n.shapeTextStarted) break;
    }
    if (DrawingPage* page = s.currentAnchorPage) {
        for (int i = 0; i < page->count; ++i) {
            if (page->objects[i] != old) continue;
            // The new reference is taken before the old one is dropped, and `old` may be gone
            // after the Release; callers may not rely on it unless they hold a reference of their
            // own.
            replacement->AddRef();
            page->objects[i] = replacement;
            old->Release();
            return true;
        }
    }
    if (DrawingInlineObject* item = s.currentInlineObject; item && item->drawObject == old) {
        replacement->AddRef();
        item->drawObject = replacement;
        old->Release();
        return true;
    }
    return false;
}

// The text of the shape's frame, paragraphs joined by line feeds, with the
// look of its first character.
void TakeFrameText(TextEffectObject* effect, OdfShapeNode* node) {
    // Moves the frame's text into the effect and then frees or empties the frame. A node without a
    // frame leaves the effect's text and attributes as they are.
    OpenDocumentParse& s = S();
    FrameObject* frame = node->textFrame;
    if (!frame) return;
    LeaveOdfShapeText(node);
    Story* story = frame->story;
    std::wstring text;
    // Starts from the document's first character format, so that a story with no paragraph to read
    // still gives a defined look.
    CharFormat look = s.document->charFormats.items[0];
    bool first = true;
    // The loop stops at the paragraph that has no successor, so the story's last paragraph adds
    // nothing. Paragraphs "A" and "B" followed by that last one give "A", a line feed and "B".
    for (const Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next) {
        // Testing `first` as well as the text keeps the line feed after an empty first paragraph.
        if (!text.empty() || !first) text += L'\n';
        if (first) GetCharFormatAt(s.document, p, 0, &look);
        first = false;
        for (int i = 0; i < p->length;) {
            const uint16_t u = p->text[i];
            // Format, object and field escapes take several units, which EscapeUnitsAt counts;
            // stepping by one would let their payload into the text as characters.
            if (u == kEscFormat || u == kEscObject || u == kEscField) {
                i += EscapeUnitsAt(p->text, i);
                continue;
            }
            // A marker is a single unit, dropped without skipping what follows it.
            if (u != kEscMarker) text += wchar_t(u);
            ++i;
        }
    }
    effect->text.Assign(text.c_str(), int32_t(text.size()));
    TextEffectAttributes& a = effect->attributes;
    // The font index is checked against the table before use; an index outside it leaves the
    // effect's font name as it was.
    if (look.westernFont >= 0 && look.westernFont < s.document->fonts.count) {
        std::wcsncpy(a.fontName, s.document->fonts.items[look.westernFont].name, 31);
        // wcsncpy writes no terminator when the name fills all 31 characters.
        a.fontName[31] = 0;
    }
    a.fontSize = int32_t(look.westernSize) * 6;
    // Clears the three style bits before setting them from the look, and keeps the other flags.
    // Bold needs the masked weight bits to equal exactly 7; other weights count as not bold.
    a.styleFlags = uint8_t((a.styleFlags & ~(kTextEffectBold | kTextEffectItalic | kTextEffectUnderline)) |
                           ((look.attrFlags & kCharWeightBits) == 7 ? kTextEffectBold : 0) |
                           ((look.attrFlags & kCharItalic) ? kTextEffectItalic : 0) |
                           ((look.attrFlags & kUnderlined) ? kTextEffectUnderline : 0));
    // The text is the effect's own now: a frame made for it goes, a host
    // frame that places the effect keeps an empty story.
    if (node->ownTextFrame) {
        // The effect must let go of the frame before it is freed, or hostItem would point at
        // released memory.
        if (effect->hostItem == frame) {
            effect->hostItem = nullptr;
            effect->hostIsTextFrame = false;
        }
        FreeInlineObject(s.document, frame);
    } else if (story && story->first && story->first->next) {
        Paragraph* first = story->first;
        // Unlinks the paragraphs between the first and the last one by one. Both links are mended
        // before each paragraph is freed, and the story ends with two: the first, emptied below,
        // and the closing one.
        while (first->next->next) {
            Paragraph* gone = first->next;
            first->next = gone->next;
            gone->next->prev = first;
            FreeParagraph(s.document, gone);
        }
        ResizeParagraphText(first, 0);
    }
    // The node forgets the frame in both cases, since it is either freed or no longer holds this
    // shape's text.
    node->textFrame = nullptr;
    node->ownTextFrame = 0;
}

// Turns the fontwork modifiers into adjusts, measured from the middle of the view box. In a box "0
// 0 21600 21600" a modifier of 16200 gives (16200 - 10800) / 10800 = 0.5, and the two edges give
// -1 and 1. The variant decides whether a modifier runs across or down the box; variant 0 sets
// nothing.
void SetFontworkAdjusts(Shape* shape, int v) {
    const OdfCustomShapeState& c = S().customShape;
    const double left = c.viewBox[0], top = c.viewBox[1];
    const double midX = (c.viewBox[0] + c.viewBox[2]) / 2, midY = (c.viewBox[1] + c.viewBox[3]) / 2;
    const double* m = c.modifiers;
    if (v == 1 || v == 7 || v == 8) {
        shape->SetAdjust(0, Ratio(m[0] - left - midX, midX - left));
    } else if (v == 25) {
        shape->SetAdjust(0, Ratio(m[0] - top - midY, midY - top));
        shape->SetAdjust(1, Ratio(m[1] - left - midX, midX - left));
    } else if (v >= 31 && v <= 33) {
        // The first modifier is an angle from -180 to 180 degrees mapped to 0 to 1, so 0 degrees
        // gives 0.5. The second is a distance from the left edge over half the width, with 0.5
        // standing in when it is 0.
        shape->SetAdjust(0, (m[0] + 180) / 360);
        shape->SetAdjust(1, m[1] != 0 ? Ratio(m[1] - left, midX - left) : 0.5);
    } else if ((v >= 16 && v <= 22) || (v >= 26 && v <= 30)) {
    } else if (v >= 1 && v <= 33) {
        shape->SetAdjust(0, Ratio(m[0] - top - midY, midY - top));
    }
}

// A light's two angles from its direction "(x y z)".
void ReadLight(const char** attributes, int id, const double fallback[3], VolumeLight* light) {
    // Numbers missing from the attribute keep the fallback's components.
    double d[3] = {fallback[0], fallback[1], fallback[2]};
    if (const char* v = FindOdfAttributeValue(attributes, id)) ReadNumbers(v, d, 3);
    double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A vector with no usable length is divided by 1, so a zero direction gives two zero angles
    // instead of a division by zero.
    if (length < 1e-6 || !std::isfinite(length)) length = 1.0;
    // The angles are in hundredths of a degree, and z matters only through the length. The
    // direction (50000 0 10000) has a length of about 50990, so angleA is asin(0.98058), which is
    // 7869, and angleB is 0. The clamp keeps rounding from pushing the argument of asin out of its
    // range.
    light->angleA = int32_t(std::trunc(std::asin(std::clamp(d[0] / length, -1.0, 1.0)) / kPi * 18000));
    light->angleB = int32_t(std::trunc(std::asin(std::clamp(d[1] / length, -1.0, 1.0)) / kPi * 18000));
}

// Drops the fraction and clamps first, because converting a double that doesn't fit into int32_t
// is undefined.
int32_t Truncated(double v) { return int32_t(std::clamp(std::trunc(v), -2e9, 2e9)); }

// Builds a complete volume from defaults and stores it at the end. Without the extrusion attribute
// the shape's volume stays as it is; with a value other than "true" the settings are still stored,
// but present is 0.
void ReadExtrusion(const char** attributes, Shape* shape) {
    const char* on = FindOdfAttributeValue(attributes, kOdfADrawExtrusion);
    if (!on) return;
    VolumeAttributes v;
    InitVolumeAttributes(&v);
    v.present = OdfValueIs(on, "true") ? 1 : 0;
    v.wireframe = OdfValueIs(FindOdfAttributeValue(attributes, kOdfADr3dShadeMode), "draft") ? 1 : 0;
    v.lightFront = OdfValueIs(FindOdfAttributeValue(attributes, kOdfADrawExtrusionLightFace), "true") ? 1 : 0;
    v.perspective = OdfValueIs(FindOdfAttributeValue(attributes, kOdfADr3dProjection), "perspective") ? 1 : 0;
    if (const char* depth = FindOdfAttributeValue(attributes, kOdfADrawExtrusionDepth)) {
        // The attribute may hold more than one term; the depth is the first, cut out here so that
        // ParseOdfLength sees a single length.
        wchar_t first[64];
        int k = 0;
        while (*depth == ' ') ++depth;
        while (*depth && *depth != ' ' && k < 63) first[k++] = wchar_t(*depth++);
        first[k] = 0;
        v.depth = ParseOdfLength(first, nullptr);
    }
    double angles[2] = {0, 0};
    if (const char* a = FindOdfAttributeValue(attributes, kOdfADrawExtrusionRotationAngle)) {
        const int n = ReadNumbers(a, angles, 2);
        // Degrees become hundredths, and the second angle changes sign: "25 10" gives rotationX
        // 2500 and rotationY -1000. With one number rotationY is 0.
        v.rotationX = Truncated(angles[0] * 100);
        v.rotationY = n > 1 ? Truncated(-angles[1] * 100) : 0;
    }
    if (const char* c = FindOdfAttributeValue(attributes, kOdfADrawExtrusionColor)) {
        // "true" selects the fill's second colour and any other value the fill colour itself.
        // Without the attribute both fields keep their initial values.
        const bool own = OdfValueIs(c, "true");
        v.useFillColor = own ? 0 : 1;
        v.extrusionColor = own ? shape->fill.color2 : shape->fill.color;
    }
    double viewpoint[3] = {0, 0, 0};
    // The viewpoint counts only when all three numbers are there, and of them only z is used, as
    // the distance.
    if (const char* p = FindOdfAttributeValue(attributes, kOdfADrawExtrusionViewpoint))
        if (ReadNumbers(p, viewpoint, 3) == 3) v.viewDistance = Truncated(viewpoint[2]);
    double skew[2] = {0, 0};
    if (const char* k = FindOdfAttributeValue(attributes, kOdfADrawExtrusionSkew); k && ReadNumbers(k, skew, 2) == 2) {
        // The skew is a strength, taken against 100, and a direction in degrees. For "50 45" both
        // parts are about 35.36, and atan2(35.36, 100) is 19.47 degrees, so skewX becomes -1947
        // and skewY 1947.
        const double r = skew[1] * kPi / 180;
        v.skewX = -Truncated(std::atan2(std::cos(r) * skew[0], 100) / kPi * 18000);
        v.skewY = Truncated(std::atan2(std::sin(r) * skew[0], 100) / kPi * 18000);
    }
    // Reads one whole number; the fallback stands when the attribute is missing or blank.
    auto number = [&](int id, int32_t fallback) {
        double value = fallback;
        if (const char* text = FindOdfAttributeValue(attributes, id)) ReadNumbers(text, &value, 1);
        return Truncated(value);
    };
    v.specular = number(kOdfADrawExtrusionSpecularity, v.specular);
    v.diffuse = number(kOdfADrawExtrusionDiffusion, v.diffuse);
    v.ambient = number(kOdfADrawExtrusionBrightness, v.ambient);
    // Directions used when the attributes are missing: one light from each side, mirrored in x.
    const double first[3] = {50000, 0, 10000}, second[3] = {-50000, 0, 10000};
    ReadLight(attributes, kOdfADrawExtrusionFirstLightDirection, first, &v.lights[0]);
    ReadLight(attributes, kOdfADrawExtrusionSecondLightDirection, second, &v.lights[1]);
    v.lights[0].intensity = number(kOdfADrawExtrusionFirstLightLevel, 38);
    v.lights[1].intensity = number(kOdfADrawExtrusionSecondLightLevel, 38);
    shape->volume = v;
}

}  // namespace

// Gives the type code for a shape name, or -1 for a null or unknown name, on which
// ReadOdfCustomShape keeps the rectangle. A fontwork name gives the text-effect type whichever
// variant it has.
int OdfCustomShapeType(const wchar_t* name) {
    if (!name) return -1;
    if (const NamedType* row = Find(kShapeNames, sizeof kShapeNames / sizeof kShapeNames[0], name)) return row->type;
    if (Find(kFontwork, sizeof kFontwork / sizeof kFontwork[0], name)) return kTypeTextEffect;
    // These two names stand for no preset, so they are known but stay a rectangle.
    if (NameIs(name, "mso-spt100") || NameIs(name, "non-primitive")) return kTypeRectangle;
    return -1;
}

// A result of 0 means either an unknown name or a fontwork name without a variant;
// OdfCustomShapeType tells the two apart.
int FontworkVariantFromName(const wchar_t* name) {
    const NamedType* row = name ? Find(kFontwork, sizeof kFontwork / sizeof kFontwork[0], name) : nullptr;
    return row ? row->type : 0;
}

// Gives the value of one term of a handle: a view box name, a modifier such as "$0", or a plain
// number. The text needs no terminator, since `length` characters are copied first. Terms that
// can't be worked out here give 0.
double EvaluateOdfHandleTerm(const wchar_t* text, int length) {
    const OdfCustomShapeState& c = S().customShape;
    if (!text || length <= 0) return 0;
    std::wstring term(text, size_t(length));
    auto is = [&](const char* keyword) { return NameIs(term.c_str(), keyword); };
    if (is("left")) return c.viewBox[0];
    if (is("top")) return c.viewBox[1];
    if (is("right")) return c.viewBox[2];
    if (is("bottom")) return c.viewBox[3];
    if (is("width")) return double(c.viewBox[2]) - c.viewBox[0];
    if (is("height")) return double(c.viewBox[3]) - c.viewBox[1];
    if (is("xstretch") || is("ystretch") || is("logwidth") || is("logheight")) return 0;
    const Shape* shape = AsShape(CurrentOdfShape());
    if (is("hasstroke")) return shape && shape->line.present ? 1 : 0;
    if (is("hasfill")) return shape && shape->fill.present ? 1 : 0;
    if (term[0] == L'$') {
        // Only the ten modifiers there are.
        const double n = ParseWideDouble(term.c_str() + 1);
        // The range is tested on the double, before the conversion to an index: "$9" reads the
        // last modifier, while "$12" and a NaN give 0.
        return n >= 0 && n <= 9 ? c.modifiers[int(n)] : 0;
    }
    // A reference to an equation, such as "?f0"; equations aren't evaluated.
    if (term[0] == L'?') return 0;
    const double v = ParseWideDouble(term.c_str());
    return std::isfinite(v) ? v : 0;
}

// Acts on the shape at the top of the stack, and only if that is a custom shape. The order
// matters: the replacement comes first, so that the flip, text, adjusts and volume land on the
// object that stays in the document.
void ReadOdfCustomShape(const char** attributes) {
    OpenDocumentParse& s = S();
    OdfShapeNode* node = s.shapeDepth > 0 ? &s.shapeStack[s.shapeDepth - 1] : nullptr;
    if (!node || node->element != kOdfEDrawCustomShape || !AsShape(node->object)) return;
    Shape* shape = AsShape(node->object);
    wchar_t name[kShapeTypeUnits];
    // The second attribute is read only when the first is missing or empty.
    if (!GetOdfStringAttribute(attributes, kOdfADrawType, L"", name, kShapeTypeUnits) || !name[0])
        GetOdfStringAttribute(attributes, kOdfADrawPredefinedType, L"", name, kShapeTypeUnits);
    const int type = OdfCustomShapeType(name);
    if (type > 0 && type != shape->GetTypeCode()) {
        DrawObject* made = CreateDrawObject(type, 0);
        Shape* replacement = AsShape(made);
        // An object that is not a Shape can't take over the rectangle's properties; it is released
        // below and the rectangle stays.
        if (replacement) {
            replacement->CopyFrom(*shape);
            // Type and adjusts are set after CopyFrom, so that nothing copied from the rectangle
            // overrides the preset's type or its default adjusts.
            replacement->typeCode = type;
            replacement->ResetAllAdjusts();
            if (ReplaceObject(shape, replacement)) {
                // Connectors read later glue to the shape under its id.
                for (int i = 0; i < s.shapeIdCount; ++i)
                    if (s.shapeIds[i].object == shape) {
                        // Each id entry owns a reference, so the new object is retained before the
                        // old one is released.
                        replacement->AddRef();
                        s.shapeIds[i].object->Release();
                        s.shapeIds[i].object = replacement;
                    }
                // The node and currentShape must follow the swap, as the old rectangle may already
                // be freed.
                node->object = s.currentShape = replacement;
                shape = replacement;
            }
        }
        if (made) made->Release();  // the page, group or item holds it now
    }
    if (NameIs(name, "moon") || NameIs(name, "mso-spt89"))
        shape->geometry.flipHorizontal = shape->ownFlipHorizontal = 1;
    // Null when the shape isn't fontwork or the swap didn't happen; the text then stays in its
    // frame.
    TextEffectObject* effect = AsTextEffect(shape);
    if (effect) {
        TakeFrameText(effect, node);
        effect->SetFactoryVariant(FontworkVariantFromName(name));
    }
    OdfCustomShapeState& c = s.customShape;
    double box[4] = {0, 0, 0, 0};
    // The view box changes only when all four numbers are present; a partial list leaves the
    // previous one whole. The clamp makes the values fit an int32_t.
    if (ReadNumbers(FindOdfAttributeValue(attributes, kOdfASvgViewbox), box, 4) == 4)
        for (int i = 0; i < 4; ++i) c.viewBox[i] = int32_t(std::clamp(box[i], -1e9, 1e9));
    // Modifiers beyond the given ones keep their values. They must be read before
    // SetFontworkAdjusts, which takes its input from them and from the view box.
    ReadNumbers(FindOdfAttributeValue(attributes, kOdfADrawModifiers), c.modifiers, 10);
    if (effect) SetFontworkAdjusts(effect, effect->variant);
    ReadExtrusion(attributes, shape);
}

// Turns one handle into adjusts of the preset. Handles must come in document order: handleCount
// says which one this is, adjustPosition is the next adjust to write, and several branches depend
// on both. Text effects are left out because SetFontworkAdjusts has set theirs. A handle without a
// position isn't counted.
void ReadOdfShapeHandle(const char** attributes) {
    OpenDocumentParse& s = S();
    OdfCustomShapeState& c = s.customShape;
    Shape* shape = AsShape(CurrentOdfShape());
    const char* position = FindOdfAttributeValue(attributes, kOdfADrawHandlePosition);
    if (!shape || !position || AsTextEffect(shape)) return;
    // The two terms of the position.
    wchar_t terms[2][64] = {};
    int lengths[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        while (*position == ' ') ++position;
        while (*position && *position != ' ' && lengths[t] < 63) terms[t][lengths[t]++] = wchar_t(*position++);
        while (*position && *position != ' ') ++position;
    }
    const double* m = c.modifiers;
    const int k = c.handleCount;
    // A reference, so each advance below carries over to the next handle.
    int& p = c.adjustPosition;
    auto term = [&](int t) { return EvaluateOdfHandleTerm(terms[t], lengths[t]); };
    auto given = [&](int id) { return FindOdfAttributeValue(attributes, id) != nullptr; };
    // A range limit is itself a term, so it may be a number, a name such as "right" or a modifier.
    auto value = [&](int id, double fallback) {
        if (const char* v = FindOdfAttributeValue(attributes, id)) {
            wchar_t w[64];
            int n = 0;
            while (*v && n < 63) w[n++] = wchar_t(*v++);
            return EvaluateOdfHandleTerm(w, n);
        }
        return fallback;
    };
    auto set = [&](int i, double v) {
        // Indices outside the adjusts are ignored, which lets the branches write at a position
        // that has run past the end.
        if (i >= 0 && i < kShapeAdjustCount) shape->SetAdjust(i, std::isfinite(v) ? v : 0);
    };
    auto get = [&](int i) { return i >= 0 && i < kShapeAdjustCount ? shape->GetAdjust(i) : 0.0; };
    // The value is that of the first term with a "$", else the modifier with the handle's own
    // number. "$0 top" gives modifier 0, "left $1" modifier 1.
    const double v = terms[0][0] == L'$' ? term(0) : terms[1][0] == L'$' ? term(1) : (k < 10 ? m[k] : 0);
    double lo = c.viewBox[0], hi = c.viewBox[2];
    if (given(kOdfADrawHandlePolar)) {
        lo = value(kOdfADrawHandleRadiusRangeMinimum, lo);
        hi = value(kOdfADrawHandleRadiusRangeMaximum, hi);
    } else {
        // A horizontal limit goes before a vertical one, and the view box's left and right stand
        // in for missing limits.
        lo = given(kOdfADrawHandleRangeXMinimum) ? value(kOdfADrawHandleRangeXMinimum, lo)
                                                 : value(kOdfADrawHandleRangeYMinimum, lo);
        hi = given(kOdfADrawHandleRangeXMaximum) ? value(kOdfADrawHandleRangeXMaximum, hi)
                                                 : value(kOdfADrawHandleRangeYMaximum, hi);
    }
    // The general rule, applied before the cases by type, which keep, reverse or overwrite it. A
    // value of 5400 in a range of 0 to 10800 gives 0.5. An empty range leaves the adjust alone.
    if (hi - lo != 0) set(p, (v - lo) / (hi - lo));
    const int t = shape->GetTypeCode();
    const double left = c.viewBox[0], top = c.viewBox[1], right = c.viewBox[2], bottom = c.viewBox[3];
    const double midX = (left + right) / 2, midY = (top + bottom) / 2;
    auto mod = [&](int i) { return i >= 0 && i < 10 ? m[i] : 0.0; };
    auto reverse = [&](int i) { set(i, 1 - get(i)); };
    if (t >= 500 && t <= 503) {
        set(0, Ratio(m[0] - left - midX, midX - left));
        set(1, Ratio(m[1] - top - midY, midY - top));
        // The tip of a callout, from modifiers 0 and 1, relative to the middle of the box. In a
        // box "0 0 21600 21600" the modifiers 21600 and 27000 give 1 and 1.5; values above 1 lie
        // outside the box.
        p += 2;
    } else if (t >= 504 && t <= 519) {
        set(p, Ratio(mod(p) - left - midX, midX - left));
        set(p + 1, Ratio(mod(p + 1) - top - midY, midY - top));
        // Each handle is one point and uses two modifiers with the same numbers as its adjusts: at
        // position 2, modifiers 2 and 3 set adjusts 2 and 3.
        p += 2;
    } else if (t == 227) {
        // The first handle holds one angle, the second the other angle and the radius; the angles
        // map -180 to 180 degrees to 0 to 1.
        if (k == 0) {
            set(2, (m[0] + 180) / 360);
            // Moves the position beyond the adjusts these cases write by fixed index, so that the
            // general rule can't overwrite them on later handles.
            p = 9;
        } else {
            set(0, (m[1] + 180) / 360);
            set(1, Ratio(m[2], hi));
            set(p, 0.5);
        }
    } else if (t >= 220 && t <= 226 && k == 0) {
        // `across` marks arrows measured along the width; the others run along the height. Types
        // up to 223 use the full extent, the rest only half of it. For type 221 a modifier of 7200
        // in a width of 21600 gives 0.333, reversed to 0.667.
        const bool across = t == 220 || t == 221 || t == 224;
        const double a = across ? left : top, b = across ? right : bottom;
        const double low = a, high = t <= 223 ? b : (a + b) / 2;
        set(3, Ratio(m[0] - low, high - low));
        if (t == 221 || t == 222 || t == 224 || t == 225 || t == 226) reverse(3);
        p = 9;
    } else if (t >= 220 && t <= 223 && k == 1) {
        // L and M are the ends along the arrow, a and b those across it. This handle reads
        // modifiers 2 and 3 by number, not through its position terms.
        const bool across = t == 220 || t == 221;
        const double L = across ? left : top, M = across ? right : bottom;
        const double a = across ? top : left, b = across ? bottom : right;
        set(0, Ratio(m[2] - L, M - L));
        set(1, 1 - Ratio(m[3] - a, (a + b) / 2 - a));
        if (t == 221 || t == 222) reverse(0);
    } else if ((t == 224 || t == 225) && k == 1) {
        const double a = t == 224 ? top : left, b = t == 224 ? bottom : right;
        const double L = t == 224 ? left : top, M = t == 224 ? right : bottom;
        set(0, Ratio(m[3] - a, (a + b) / 2 - a));
        set(1, 1 - Ratio(m[2] - L, (L + M) / 2 - L));
        // Adjust 0 thus ends as 1 minus its ratio: a modifier 3 of 8100 against a half extent of
        // 10800 gives 0.75, then 0.25.
        reverse(0);
    } else if (t == 226 && k == 1) {
        set(2, 1 - Ratio(m[1] - left, midX - left));
    } else if (t == 226 && k > 1) {
        set(0, 1 - Ratio(m[2] - top, midY - top));
        set(1, 1 - Ratio(m[3] - left, midX - left));
        set(p, 0.5);
    } else if (t >= 220 && t <= 225 && k > 1) {
        // The remaining handle is measured across the arrow, from the near edge to the middle: a
        // modifier 1 of 5400 in an extent of 21600 gives 1 - 0.5 = 0.5.
        const bool fromTop = t == 220 || t == 221 || t == 224;
        const double low = fromTop ? top : left, high = (low + (fromTop ? bottom : right)) / 2;
        set(2, 1 - Ratio(m[1] - low, high - low));
        set(p, 0.5);
    } else if (t == 206 || t == 210) {
        if (k == 0) {
            // Type 210 measures to the far edges, type 206 only to the middle. The first handle
            // fills adjusts 0 and 1, later ones adjust 2.
            const double farX = t == 210 ? right : midX, farY = t == 210 ? bottom : midY;
            set(0, 1 - Ratio(m[2] - top, farY - top));
            set(1, 1 - Ratio(m[1] - left, farX - left));
            p += 2;
        } else {
            const double high = t == 210 ? right : midX;
            set(2, 1 - Ratio(m[0] - left, high - left));
            p += 1;
        }
    } else if (t >= 200 && t <= 300) {
        // The plain arrows. Types 206, 210 and 220 to 227 fall in the same range of numbers, so
        // their cases must stay ahead of this one.
        const double x = term(0), y = term(1);
        int written = 0;
        // Each axis that has a limit uses up one adjust, x before y; `written` counts them for the
        // corrections below.
        if (given(kOdfADrawHandleRangeXMinimum) || given(kOdfADrawHandleRangeXMaximum)) {
            const double low = value(kOdfADrawHandleRangeXMinimum, left), high = value(kOdfADrawHandleRangeXMaximum, right);
            set(p, Ratio(x - low, high - low));
            ++p, ++written;
        }
        if (given(kOdfADrawHandleRangeYMinimum) || given(kOdfADrawHandleRangeYMaximum)) {
            const double low = value(kOdfADrawHandleRangeYMinimum, top), high = value(kOdfADrawHandleRangeYMaximum, bottom);
            set(p, Ratio(y - low, high - low));
            ++p, ++written;
        }
        if ((t == 201 || t == 204) && written > 0) {
            for (int i = 1; i <= std::min(written, 2); ++i) reverse(p - i);
        } else if ((t == 200 || t == 217) && written > 0) {
            reverse(p - 1);
        } else if ((t == 202 || t == 205 || t == 203) && written >= 2) {
            // Vertical arrows want the y value first, so the pair is swapped before reversing. For
            // type 202, x 0.25 and y 0.6 become 0.6 and 0.25, then 0.4 and 0.75; type 203 keeps
            // the 0.6.
            const double a = get(p - 2), b = get(p - 1);
            set(p - 2, b), set(p - 1, a);
            if (t != 203) reverse(p - 2);
            reverse(p - 1);
        }
    } else if (t == 102) {
        // The angle is turned by a quarter and wrapped once if negative: 0 gives 90 / 360 = 0.25,
        // and -180 gives 270 / 360 = 0.75.
        double angle = v + 90;
        if (angle < 0) angle += 360;
        set(p, angle / 360);
        p += 1;
    } else if (t == 119) {
        set(p + 1, Ratio(term(0) - lo, hi - lo));
        set(p, (term(1) + 180) / 360);
        // The position is polar here: the radius term went to the second adjust and the angle term
        // to the first, replacing the general value.
        p += 2;
    } else if (t == 101 && k == 0) {
        set(p + 1, get(p));
        // One modifier rounds the corners both ways, so the same value fills two adjusts.
        p += 2;
    } else if (k == 0 && (t == 112 || t == 115 || t == 116 || t == 118 || t == 122 || (t >= 402 && t <= 407) ||
                          t == 412 || t == 413)) {
        // For these types the first adjust counts from the opposite end, so a general value of
        // 0.25 becomes 0.75.
        reverse(p);
        p += 1;
    } else {
        p += 1;
    }
    // Past the last adjust the position stands still, and `set` ignores further writes there.
    if (p > kShapeAdjustCount) p = kShapeAdjustCount;
    // Counted even when no adjust was written, since the branches tell handles apart by this
    // number.
    ++c.handleCount;
}
