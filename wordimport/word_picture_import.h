// Pictures of Word documents: the picture behind a picture header in the
// Data stream (a bitmap, a Windows metafile, a linked file or the Office
// Drawing pictures of later versions) and the picture frame that shows it
// in the text.
#pragma once
#include <cstdint>
#include <vector>

class DrawObject;
class MemoryReader;
class PictureRecord;
class WordImporter;
struct DrawingInlineObject;
struct PictureHeader;

// The picture of the header read at `offset` of the Data stream (the
// header's lengths already checked against the stream); null when there
// is none or it cannot be read.
// A linked picture without its copy in the data gives its file's path in
// `linkedPath` (261 characters), found or not; else it is left empty.
PictureRecord* ReadWordPicture(WordImporter* im, uint32_t offset, const PictureHeader& picf,
                               wchar_t* linkedPath = nullptr);
// The picture of a Windows metafile's bytes behind a picture header: the
// header's placeable header before them, cut to the length that Word's
// comment records in them state.
PictureRecord* MakeWordMetafilePicture(const PictureHeader& picf, std::vector<uint8_t> data);
// What the shape of a picture header says of a horizontal rule: isRule
// non-zero for a rule; alignment 0 left, 1 right, 2 centre; the width in
// per cent (percent set) or document units, the height in document units.
struct HorizontalRuleInfo {
    uint32_t isRule = 0;
    uint32_t colour = 0;
    int32_t alignment = 0;
    bool percent = false, shaded = true;
    int32_t width = 0, height = 0;
};

// The rule settings of a tertiary property table of count entries: the
// width in tenths of a per cent (915), the alignment (916: 1 centre, 2
// right), the height and width in twips (917, 918; a width in per cent
// stays), the rule and no-shade flags with their use bits (959). The
// entries are read in order, so a per-cent width set before 918 wins.
void ReadHorizontalRuleProperties(MemoryReader* table, uint16_t count, HorizontalRuleInfo* rule);
// The drawing object of the first shape container among the length bytes
// of Office Drawing records at position of the Data stream, made by the
// Office Drawing reader; a picture frame shows the picture (may be none).
// The rule's settings are filled when asked for. A new object (the
// caller's reference) or none.
DrawObject* ReadShapeFromDataStream(WordImporter* im, uint32_t position, uint32_t length, PictureRecord* picture,
                                    HorizontalRuleInfo* rule);
// The picture of an Office Drawing picture header (its mapping mode 94 or
// 100 and above) at headerAt of the Data stream into the text: a
// horizontal rule when the header's shape is one, else the picture item
// of AppendPictureItem. The result of the append (0 when nothing was
// appended).
int ImportDrawnPicture(WordImporter* im, const PictureHeader& picf, uint32_t headerAt, PictureRecord* picture,
                       DrawingInlineObject** made);
// A horizontal rule of the shape's settings, its colour and its shading
// (the lighter colour half way to white), appended to the text.
int AppendRuleItem(WordImporter* im, const HorizontalRuleInfo& info, uint32_t colour, bool shaded);
// The picture of a store entry (FBSE) whose body the reader holds, as the
// Word import shows it; none when it has none.
PictureRecord* ReadBlipPicture(MemoryReader* entry);
// The shape that an Office Drawing picture header holds in place of a
// picture (drawn text, a preset shape), width x height document units;
// null for others.
DrawObject* ReadWordPictureShape(WordImporter* im, uint32_t offset, const PictureHeader& picf, int32_t width,
                                 int32_t height);
// A picture frame of the header's geometry (crops as fractions of the
// goal size, scales, the first border as its outline) showing the
// picture, of width x height document units; null without memory. The
// frame keeps its own reference.
DrawObject* MakeWordPictureFrame(const PictureHeader& picf, PictureRecord* picture, int32_t width, int32_t height,
                                 int version);
// The outline of a frame or shape: colour and width (document units); a
// negative width switches it off.
void SetWordFrameOutline(DrawObject* object, unsigned long colour, int32_t width);
// The picture of a Mac picture (shown as the placeholder metafile).
PictureRecord* MakeMacPicturePlaceholder();
// A picture read from a drawing's picture store as the Word import shows
// it: a Macintosh picture becomes its placeholder (the one passed in is
// freed). None stays none.
PictureRecord* WordStorePicture(PictureRecord* picture);
