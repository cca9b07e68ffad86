// A picture in the text: a picture frame inside a drawing item of the text,
// as the readers place the pictures of their documents.
#pragma once
#include <cstdint>

struct Document;
struct DrawingInlineObject;
struct PictureRecord;

// The item with its frame holding the picture (which the frame takes; a
// linked picture keeps its file's name and is not kept in the document),
// sized width x height with no outline and the crops (left, top, right,
// bottom) when given. Null without memory: the picture is freed then.
DrawingInlineObject* NewInlinePictureFrame(Document* doc, PictureRecord* picture, const wchar_t* linkedName,
                                           int32_t width, int32_t height, const int32_t* crop);
