// The drawing record of native documents: its host entries and its Office
// Drawing stream, whose pages go to the places the document's flags name.
#include <gtest/gtest.h>

#include <string>

#include "docmodel/document.h"
#include "drawing/draw_object.h"
#include "drawing/objects/drawing_page.h"
#include "nativefmt/native_drawing_record.h"
#include "tests/officedrawing/drawing_stream_builder.h"
#include "tests/support/native_load_fixture.h"

namespace {

using namespace drawing_test;

class NativeDrawingRecord : public NativeLoadTest {};

// One host entry of the 3.15 form: its properties record (local id at
// bytes 2 to 5), no object record and a data block of `data` bytes.
std::string HostEntry(uint32_t localId, uint16_t page, const std::string& data) {
    std::string props(536, '\0');
    for (int b = 0; b < 4; ++b) props[size_t(2 + b)] = char(localId >> (8 * b));
    NativeBytes e(false);
    e.U32(uint32_t(552 - 4 + data.size())).Raw(props).U32(0).U32(uint32_t(data.size())).U16(page).U16(0).Raw(data);
    return e.Bytes();
}

std::string DrawingRecordBytes(const std::string& entries, uint32_t count, const Bytes& stream, int64_t streamLength = -1) {
    NativeBytes r(false);
    r.U32(count).Raw(entries).U32(uint32_t(streamLength < 0 ? int64_t(stream.size()) : streamLength));
    r.Raw(std::string(stream.begin(), stream.end()));
    return r.Bytes();
}

}  // namespace

// Flags 0x06 store the inline page and the main layer: the stream's first
// page is the inline page, its second the main layer; a third page has no
// place. Damaged records cost the drawings only.
TEST_F(NativeDrawingRecord, PagesGoWhereTheFlagsSay) {
    const Bytes stream = WordDrawingStream(DrawingGroup({}), {Drawing({Group(1024, {PlainShape(1025)}, true)}),
                                                              Drawing({Group(2048, {PlainShape(2049), PlainShape(2050)}, true)}),
                                                              Drawing({Group(3072, {PlainShape(3073)}, true)})});
    const std::string entries = HostEntry(1, 0, "abc") + HostEntry(1, 1, "");
    const std::string flags = NativeDocumentFlags(0x06, 0x00020003, 0, 0, false);
    struct Case {
        const char* name;
        std::string record;
        int inlineObjects, layerObjects;
    } cases[] = {
        {"whole", DrawingRecordBytes(entries, 2, stream), 1, 2},
        {"no host entries: nothing else is read", DrawingRecordBytes("", 0, stream), 0, 0},
        {"a stream longer than the file", DrawingRecordBytes(entries, 2, stream, 1 << 20), 0, 0},
        {"an entry larger than the file", DrawingRecordBytes(HostEntry(1, 0, std::string(10, 'x')), 40, stream), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t result = 0;
        DocPtr doc = Load(315, false, {{41, 0, flags}, {42, 0, c.record}}, &result);
        ASSERT_TRUE(doc);
        const int inlineCount = doc->inlineDrawingPage ? doc->inlineDrawingPage->count : 0;
        const int layerCount = doc->objectLayer ? doc->objectLayer->count : 0;
        EXPECT_EQ(c.inlineObjects, inlineCount);
        EXPECT_EQ(c.layerObjects, layerCount);
    }
}
