// The Office Drawing writer of Word documents: one drawing group and one
// drawing per registered page (main text, headers and footers), each page
// with its own range of shape ids. Client data, client text boxes and OLE
// data are not written into the shapes: each becomes an export record
// handed to the caller's sink at the place of the stream where it belongs.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "officedrawing/drawing_writer.h"

struct DrawingContainer;
struct DrawingPage;

// What a form control's shape carries beside the stream: the caption
// (caption types), else a check box's state and inverted flag or a list's
// selection, further value and item list; and the control's attributes.
struct FormControlRecord {
    std::vector<uint8_t> itemList;
    std::wstring caption;
    uint8_t attributes[kControlFontAttributesBytes] = {};
    int32_t inverted = 0;
    int32_t state = 0;
    int32_t selection = 0;
    int32_t further = 0;
};

// What the Word writer keeps beside the stream for one shape.
struct DrawingExportObject {
    int32_t position = 0;  // the drawing's byte count when it was made
    ShapeClientRecord client = {};
    // The shape's host item, or the form-control record holding a caption.
    const void* hostValue = nullptr;
    std::shared_ptr<FormControlRecord> control;
    std::vector<uint8_t> oleData;
};

// (user, bytes, length, client block or none, host value, OLE data, OLE
// size, reserved).
using DrawingSink = void (*)(void* user, const uint8_t* bytes, int32_t length, const ShapeClientRecord* client,
                             const void* hostValue, const uint8_t* oleData, int32_t oleSize, intptr_t reserved);

class WordDrawingWriter : public DrawingWriter {
public:
    explicit WordDrawingWriter(DrawingContainer* container);
    ~WordDrawingWriter() override;

    void AddPage(DrawingPage* page, int32_t extraFrames);
    // Numbers the pages' drawings and their objects from base + 1024 and
    // gathers their pictures.
    void Prepare(uint32_t firstIdBase);
    int HasDrawings() const;
    int WriteDrawingGroup(DrawingSink sink, void* user);
    // 0 when the page was never prepared. The provider (or none) gives the
    // page's extra text frames.
    int WriteDrawing(DrawingPage* page, DrawingSink sink, void* user,
                     int (*provider)(void*, int32_t, ShapeClientRecord*, uint8_t*) = nullptr,
                     void* providerUser = nullptr);

    void WriteClientData(MemoryWriter* stream, ShapePropertySet* set, DrawObject* object) override;
    void WriteShapeText(MemoryWriter* stream, ShapePropertySet* set, DrawObject* object) override;
    void WriteOleData(MemoryWriter* stream, ShapePropertySet* set, DrawObject* object) override;

private:
    struct Page {
        DrawingPage* page;
        int32_t extraFrames;
        int32_t shapeCount;
        bool prepared;
    };
    DrawingContainer* container_;
    std::vector<Page> pages_;
    int32_t drawingCount_ = 0;
    int32_t pictureCount_ = 0;
    std::vector<DrawingExportObject> records_;
};
