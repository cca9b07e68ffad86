// Pictures inside RTF text: each kind's bytes in hexadecimal or binary
// become a picture frame in the text with its display size and crop; the
// shape-picture form is read once, an object as its result picture;
// damaged data drops the picture only.
// PNG pictures come back through the writer round trip (rtf_writer_test).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "shapes/frame_object_shapes.h"
#include "shapes/shape_factory.h"
#include "drawing/objects/picture_frame.h"
#include "pictures/picture_record.h"
#include "rtf/reader/rtf_reader.h"
#include "tests/rtf/rtf_test_support.h"

namespace {

// Leaves the document group open, so the text a test appends must bring the last closing brace.
const char* kHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}";

// Two lower-case digits for each byte, the high half first. The cast to uint8_t matters: shifted
// as a signed char, a byte such as 0xFF would index outside the digits.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        out += digits[uint8_t(bytes[i]) >> 4];
        out += digits[uint8_t(bytes[i]) & 15];
        // A line break follows every 64 bytes, that is 128 digits, so longer pictures also make
        // the reader step over line ends inside their data.
        if (i % 64 == 63) out += "\r\n";
    }
    return out;
}


// Both pointers reach into the document and are usable only while its RtfDocPtr lives. frame can
// be null while object is set, so tests check it before use.
struct Frame {
    PictureFrameObject* frame = nullptr;
    DrawingInlineObject* object = nullptr;
};

// The picture frames of the body, in text order.
std::vector<Frame> Frames(Document* doc) {
    std::vector<Frame> found;
    // The step is EscapeUnitsAt and not 1 because an object takes several units of text, with its
    // handle two units after its start. Stepping singly would read the units of a handle as
    // characters.
    for (Paragraph* p : StoryParagraphs(&doc->body))
        for (int i = 0; i < p->length && p->text[i]; i += EscapeUnitsAt(p->text, i))
            if (p->text[i] == kEscObject) {
                InlineObject* o = ObjectFromHandle(doc, HandleAt(p->text + i + 2));
                // The cast below checks nothing, so the type has to be tested first; a handle that
                // finds no object is skipped as well.
                if (!o || o->type != kObjectDrawing) continue;
                auto* item = static_cast<DrawingInlineObject*>(o);
                found.push_back({AsPictureFrame(item->drawObject), item});
            }
    return found;
}

class RtfPicturesTest : public RtfReaderTest {};

TEST_F(RtfPicturesTest, EachKindBecomesAKeptPictureFrame) {
    const std::string bmp = BmpFileBytes(8, 4);
    // A BMP file is a 14-byte file header, a 40-byte info header and the rows. Without the first
    // 14 bytes it is the packed bitmap of \dibitmap; from byte 54 on it is bare pixels, whose
    // layout the \wbm words must give.
    const std::string dib = bmp.substr(14);
    const std::string bits = bmp.substr(54);  // 24-bit rows of 24 bytes
    struct Case {
        const char* name;
        std::string group;
        // A width of -1 marks the metafile, for which the goal size is compared instead of the
        // picture's own width and height.
        int32_t kind, width, height;
    } cases[] = {
        {"dib in hex", "{\\pict\\dibitmap0\\picw8\\pich4 " + Hex(dib) + "}", kKindBmp, 8, 4},
        {"dib in binary", "{\\pict\\dibitmap0\\bin" + std::to_string(dib.size()) + " " + dib + "}", kKindBmp, 8, 4},
        {"device bitmap", "{\\pict\\wbitmap0\\picw8\\pich4\\wbmbitspixel24\\wbmplanes1\\wbmwidthbytes24 " + Hex(bits) + "}",
         kKindBmp, 8, 4},
        {"metafile", "{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 " + Hex(BareWmfBytes()) + "}",
         kKindWmf, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RtfDocPtr doc;
        // The body is the letter a, the picture and the letter b, so a picture that swallowed or
        // leaked text shows up in the comparison below.
        ASSERT_EQ(LoadRtf(std::string(kHead) + "a" + c.group + "b}", &doc), 1);
        // The literal is in two parts because \xFFFCb would be read as one hexadecimal escape.
        // Joined shows an object in the text as U+FFFC.
        EXPECT_EQ(Joined(StoryTexts(&doc->body)), L"a\xFFFC" L"b");
        std::vector<Frame> frames = Frames(doc.get());
        ASSERT_EQ(frames.size(), 1u);
        ASSERT_TRUE(frames[0].frame && frames[0].frame->picture);
        EXPECT_EQ(frames[0].frame->kept, 1);
        EXPECT_EQ(frames[0].frame->line.present, 0);
        EXPECT_EQ(frames[0].frame->picture->kind, c.kind);
        EXPECT_TRUE(frames[0].frame->picture->decoded);
        if (c.width > 0) {
            EXPECT_EQ(frames[0].frame->picture->width, c.width);
            EXPECT_EQ(frames[0].frame->picture->height, c.height);
        } else {
            // Sizes in the text are in 1/1200 inch and a twip is 1/1440 inch: 1440 x 720 twips
            // become 1200 x 600.
            EXPECT_EQ(frames[0].object->width, 1200);  // the goal size
            EXPECT_EQ(frames[0].object->height, 600);
        }
    }
}

// The order of the steps decides the result: the crop is taken from the goal size first, and the
// scale is applied to what is left.
TEST_F(RtfPicturesTest, GoalScaleAndCropGiveTheFrameItsSize) {
    const std::string dib = BmpFileBytes(8, 4).substr(14);
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(std::string(kHead) +
                          "{\\pict\\dibitmap0\\picw8\\pich4\\picwgoal1440\\pichgoal720\\picscalex50\\picscaley200"
                          "\\piccropl144\\piccropb72 " +
                          Hex(dib) + "}\\par}",
                      &doc),
              1);
    std::vector<Frame> frames = Frames(doc.get());
    ASSERT_EQ(frames.size(), 1u);
    // The goal width is 1200 units and the left crop of 144 twips is 120; half of the remaining
    // 1080 is 540. In height 600 less 60 is 540, doubled to 1080.
    EXPECT_EQ(frames[0].object->width, (1200 - 120) / 2);
    EXPECT_EQ(frames[0].object->height, (600 - 60) * 2);
    EXPECT_EQ(frames[0].frame->bounds.right - frames[0].frame->bounds.left, frames[0].object->width);
    // 144 of 1440 twips is a tenth, and so is 72 of 720 for the bottom. The scale does not enter
    // into these shares.
    EXPECT_EQ(frames[0].frame->pictureAttributes.cropLeft, 1000);  // ten-thousandths of the goal width
    EXPECT_EQ(frames[0].frame->pictureAttributes.cropBottom, 1000);
    EXPECT_EQ(frames[0].frame->pictureAttributes.cropTop, 0);
}

// Both groups hold the same picture, so reading the two of them would leave two objects between a
// and b.
TEST_F(RtfPicturesTest, ShapePictureIsReadAndItsPlainAlternativePassedOver) {
    const std::string dib = BmpFileBytes(8, 4).substr(14);
    const std::string picture = "{\\pict\\dibitmap0\\picw8\\pich4 " + Hex(dib) + "}";
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(std::string(kHead) + "a{\\*\\shppict" + picture + "}{\\nonshppict" + picture + "}b}", &doc), 1);
    EXPECT_EQ(Joined(StoryTexts(&doc->body)), L"a\xFFFC" L"b");
    EXPECT_EQ(Frames(doc.get()).size(), 1u);
}

TEST_F(RtfPicturesTest, ObjectsAreFramesShowingTheirResultPictures) {
    // An object with a data group stands in the text as an OLE frame of
    // its own size and scale, showing the picture of its result (the data
    // here do not convert into a site: the frame has none); an object
    // without one shows its result pictures as pictures.
    const std::string dib = BmpFileBytes(8, 4).substr(14);
    // Two pictures, of which the first alone has a goal size. An object with data shows the first;
    // without data both go into the text.
    const std::string result = "{\\result {\\pict\\dibitmap0\\picwgoal900\\pichgoal450 " + Hex(dib) +
                               "}{\\pict\\dibitmap0 " + Hex(dib) + "}}";
    struct Case {
        const char* name;
        std::string words;
        // The size is the object's own, not the picture's: 900 x 450 twips are 750 x 375 units,
        // and 50 and 200 percent make that 375 x 750. With no usable size the frame is one inch
        // square, 1200 x 1200.
        int32_t type, width, height;
    } cases[] = {
        {"embedded", "\\objemb\\objw900\\objh450{\\*\\objdata 01050000\r\n02000000}", 50, 750, 375},
        {"linked, scaled", "\\objlink\\objw900\\objh450\\objscalex50\\objscaley200{\\*\\objdata 0105000001000000}", 50,
         375, 750},
        {"automatic link without a size", "\\objautlink\\objw0{\\*\\objdata 0105000001000000}", 50, 1200, 1200},
        {"empty data", "\\objemb\\objw900\\objh450{\\*\\objdata}", 50, 750, 375},
        {"no data group", "\\objemb\\objw900\\objh450", kTypePictureFrame, 750, 375},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RtfDocPtr doc;
        ASSERT_EQ(LoadRtf(std::string(kHead) + "a{\\object" + c.words + "{\\*\\objclass Paint}" + result + "}b}", &doc), 1);
        EXPECT_EQ(Joined(StoryTexts(&doc->body)), c.type == 50 ? L"a\xFFFC" L"b" : L"a\xFFFC\xFFFC" L"b");
        std::vector<Frame> frames = Frames(doc.get());
        // At least one and not exactly one, since the case without a data group gives two frames.
        ASSERT_GE(frames.size(), 1u);
        ASSERT_NE(frames[0].object->drawObject, nullptr);
        EXPECT_EQ(frames[0].object->drawObject->GetTypeCode(), c.type);
        EXPECT_EQ(frames[0].object->width, c.width);
        EXPECT_EQ(frames[0].object->height, c.height);
        // AsPictureFrame also answers for the OLE frame, type 50, which is why both kinds are
        // checked through the same pointer.
        ASSERT_TRUE(frames[0].frame && frames[0].frame->picture);
        EXPECT_EQ(frames[0].frame->picture->width, 8);
    }
}

TEST_F(RtfPicturesTest, DamagedDataDropsThePictureNotTheText) {
    const std::string dib = BmpFileBytes(8, 4).substr(14);
    const std::string hex = Hex(dib);
    struct Case {
        const char* name;
        // Closes the document group itself, so nothing is added after it when the text is loaded.
        std::string body;  // after "a"
        std::wstring text;
        size_t frames;
    } cases[] = {
        {"odd digit at the end", "{\\pict\\dibitmap0 " + hex + "7}b}", L"a\xFFFC" L"b", 1},
        {"no data", "{\\pict\\pngblip\\picw5\\pich5}b}", L"ab", 0},
        {"bytes no decoder takes", "{\\pict\\pngblip\\picw5\\pich5 0102030405060708}b}", L"ab", 0},
        {"data cut by a foreign character", "{\\pict\\pngblip 8950x4e47}b}", L"ab", 0},
        {"negative binary length", "{\\pict\\dibitmap0\\bin-5 " + hex + "}b}", L"a\xFFFC" L"b", 1},
        {"binary run past the end", "{\\pict\\dibitmap0\\bin999999 " + dib + "}b}", L"ab", 0},
        {"bitmap claiming a huge size",
         "{\\pict\\wbitmap0\\picw2000000000\\pich2000000000\\wbmbitspixel24 00ff00ff}b}", L"ab", 0},
        {"huge goal and scale", "{\\pict\\dibitmap0\\picwgoal2000000000\\pichgoal-5\\picscalex2000000000 " + hex + "}b}",
         L"a\xFFFC" L"b", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RtfDocPtr doc;
        // The result code is left open here; what counts is that a document comes back with its
        // text.
        LoadRtf(std::string(kHead) + "a" + c.body, &doc);
        ASSERT_TRUE(doc);
        EXPECT_EQ(Joined(StoryTexts(&doc->body)), c.text);
        std::vector<Frame> frames = Frames(doc.get());
        ASSERT_EQ(frames.size(), c.frames);
        for (const Frame& f : frames) {
            EXPECT_GT(f.object->width, 0);
            // 120000 units are 100 inches. The case with a goal and a scale of 2000000000 each
            // must end within this limit, and its goal height of -5 must still give a positive
            // height.
            EXPECT_LE(f.object->width, 120000);
            EXPECT_GT(f.object->height, 0);
        }
    }
}

}  // namespace

namespace {

// One unit for each byte without a code page, so that a length given by \bin still counts the same
// units.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

TEST_F(RtfPicturesTest, HexDigitsDecodeUpToTheFirstOtherCharacter) {
    struct Case {
        const char* text;
        int32_t count;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"0aFf", 2, {0x0A, 0xFF}},
        {"01\r\n02", 2, {0x01, 0x02}},     // line breaks between pairs
        {"0102 03", 2, {0x01, 0x02}},      // a blank ends the data
        {"010", 1, {0x01}},                // a lone last digit is no byte
        {"01x2", 1, {0x01}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::wstring text = Wide(c.text);
        // Without a buffer the call just counts, which lets a caller measure the data before
        // making room for it.
        EXPECT_EQ(DecodeRtfHexBytes(text.c_str(), int32_t(text.size()), nullptr, 0), c.count);
        uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        ASSERT_EQ(DecodeRtfHexBytes(text.c_str(), int32_t(text.size()), out, 1), c.count);  // counted past the room
        // The case without digits has an empty bytes list, so there is no first byte to compare.
        if (c.count) {
            EXPECT_EQ(out[0], c.bytes[0]);
        }
        // With room for one byte the second keeps its filler 0xEE, even where the count is 2.
        EXPECT_EQ(out[1], 0xEE);
    }
}

TEST_F(RtfPicturesTest, APictureWrittenAsValueTextIsBuiltByItsWords) {
    const std::string bmp = BmpFileBytes(8, 4);
    const std::string dib = bmp.substr(14), bits = bmp.substr(54);
    // The wide text ends with the call, but the record lives on: whoever gets one releases it with
    // DestroyPictureRecord.
    auto parse = [](const std::string& text) {
        const std::wstring wide = Wide(text);
        return ParseRtfPictureValue(wide.c_str(), int32_t(wide.size()));
    };
    struct Case {
        const char* name;
        // The braces and the \pict word may be absent, and so may the word for the kind: a whole
        // BMP file is then known by its bytes.
        std::string text;
        int32_t kind;  // -1: no picture
    } cases[] = {
        {"packed bitmap in hex", "{\\pict\\dibitmap0\\picw8\\pich4 " + Hex(dib) + "}", kKindBmp},
        {"device bitmap", "\\wbitmap0\\picw8\\pich4\\wbmbitspixel24\\wbmplanes1 " + Hex(bits), kKindBmp},
        {"kind left to the bytes", Hex(bmp), kKindBmp},
        {"binary run", "\\dibitmap0\\bin" + std::to_string(dib.size()) + " " + dib, kKindBmp},
        {"words without data", "\\pngblip\\picw8\\pich4 ", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureRecord* picture = parse(c.text);
        if (c.kind < 0) {
            EXPECT_EQ(picture, nullptr);
            continue;
        }
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->decoded);
        EXPECT_EQ(picture->kind, c.kind);
        EXPECT_EQ(picture->width, 8);
        EXPECT_EQ(picture->height, 4);
        DestroyPictureRecord(picture);
    }
    // The identifier written with the picture is the record's.
    const std::string uid = "00112233445566778899aabbccddeeff";
    // The 32 digits stand in a group of their own ahead of the picture's digits and must not be
    // taken for picture data.
    PictureRecord* named = parse("\\dibitmap0{\\*\\blipuid " + uid + "}" + Hex(dib));
    ASSERT_TRUE(named);
    // The 16 bytes keep the order of the text. Stored as a GUID with its fields swapped, byte 0
    // would be 0x33 and byte 5 0x44.
    EXPECT_EQ(named->uid[0], 0x00);
    EXPECT_EQ(named->uid[15], 0xFF);
    EXPECT_EQ(named->uid[5], 0x55);
    DestroyPictureRecord(named);
}

TEST_F(RtfPicturesTest, APicturesOwnPropertiesNameItAndLeaveTheShapeAlone) {
    const std::string dib = BmpFileBytes(8, 4).substr(14);
    RtfDocPtr doc;
    ASSERT_EQ(LoadRtf(std::string(kHead) + "a{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv Logo 3}}{\\sp{\\sn fBehindDocument}{\\sv 1}}}"
                          "\\dibitmap0\\picw8\\pich4 " + Hex(dib) + "}b}",
                      &doc),
              1);
    std::vector<Frame> frames = Frames(doc.get());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(std::wstring(frames[0].object->name), L"Logo 3");
    // fBehindDocument is 1 in the properties, yet the picture keeps its place between the letters.
    EXPECT_EQ(Joined(StoryTexts(&doc->body)), L"a\xFFFC" L"b");
}

}  // namespace
