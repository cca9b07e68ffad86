// Drawings that arrive in pieces, as the records of a BIFF stream carry
// them: one context kept from the first piece to the last holds the open
// containers between the pieces, and a drawing that begins in the piece
// after a shape (one embedded in that shape) is read by a nested context
// whose objects become a group in place of the shape.
#pragma once
#include <cstdint>

#include "officedrawing/drawing_import_context.h"

class BiffImportContext : public DrawingImportContext {
public:
    BiffImportContext() = default;
    ~BiffImportContext() override;

    // 1 when the piece was taken (the drawing may still be open), 0 on a
    // failure. The per-shape data serve the next shape made.
    int ParseBiffStream(DrawingContainer* host, MemoryReader* stream, int32_t length, ShapeClientRecord* common,
                        const BiffControlData* control, HostItem* textItem, int32_t controlValue,
                        ObjectRenderRecord* presetRender);
    // Finishes what is still open as if all its bytes had come, then the
    // page.
    void FinishPage(DrawingPage* page);
    // 1 while a drawing-group or drawing container is open.
    int HasPendingContainer() const { return pendingTop != nullptr; }

private:
    void TakeNestedDrawing();

    EscherContainer* pendingTop = nullptr;
    BiffImportContext* nested = nullptr;
};
