// Object names: what makes a name valid across the document's inline and
// drawing objects (group members included), default names from type labels
// and the highest number used, naming every object of a text range, and
// finding an object by its name.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_frames.h"
#include "docstruct/inline_object.h"
#include "docstruct/object_name.h"
#include "drawing/draw_object.h"
#include "shapes/shape_factory.h"
#include "services/language_file.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/marks_fixtures.h"

namespace {

constexpr int kDrawRectangle = 100;

// A drawing group: visits itself, then its members.
class TestGroup : public DrawObject {
public:
    TestGroup() : DrawObject(1) {}
    ~TestGroup() override {
        for (DrawObject* o : members) o->Release();
    }
    using DrawObject::Visit;
    int Visit(VisitCallback callback, VisitorRecord* record, int reversed) override {
        if (!DrawObject::Visit(callback, record, reversed)) return 0;
        for (DrawObject* o : members)
            if (!o->Visit(callback, record, reversed)) return 0;
        return 1;
    }
    std::vector<DrawObject*> members;
};

std::wstring Label(uint32_t id) {
    wchar_t text[100] = {};
    GetLanguageString(id, text, 100);
    return text;
}

struct NamedFrames {
    explicit NamedFrames(MarksDocument& m) : m(m) {}
    // A frame in text, in its own body paragraph.
    FrameObject* Add(const wchar_t* name, uint16_t flags = kObjectInText) {
        FrameObject* frame = CreateFrameObject(m.doc, nullptr, flags, 0);
        if (name) wcscpy(frame->name, name);
        const uint32_t handle = RegisterObjectHandle(m.doc, frame);
        Paragraph* para = m.Add(Concat({Units(L"x"), ObjectEscape(handle)}));
        SetAnchor(frame, ObjectItemAnchor{&m.doc->body, para, -1, 1});
        return frame;
    }
    MarksDocument& m;
};

std::wstring DefaultName(Document* doc, const void* object, int isDrawing, int capacity = kObjectNameUnits) {
    wchar_t out[kObjectNameUnits + 8] = {};
    if (!MakeDefaultObjectName(doc, out, capacity, object, isDrawing)) return L"(none)";
    return out;
}

}  // namespace

TEST(ObjectNames, DefaultNamesCountPastTheHighestNumberInUse) {
    MarksDocument m;
    ASSERT_TRUE(m.language.loaded);
    NamedFrames frames(m);
    const std::wstring label = Label(26018);
    ASSERT_FALSE(label.empty());
    FrameObject* fresh = frames.Add(nullptr);
    EXPECT_EQ(label + L"1", DefaultName(m.doc, fresh, 0));

    frames.Add(label.c_str());  // the label alone counts as number 0
    EXPECT_EQ(label + L"1", DefaultName(m.doc, fresh, 0));
    frames.Add((label + L"7").c_str());
    frames.Add((label + L"12").c_str());
    EXPECT_EQ(label + L"13", DefaultName(m.doc, fresh, 0));

    // A drawing object inside a group on the main layer counts too.
    m.doc->objectLayer = NewDrawingPage();
    auto* group = new TestGroup;
    auto* member = new DrawObject(18);
    member->SetName((label + L"40").c_str());
    group->members.push_back(member);
    AddDrawingObject(m.doc->objectLayer, group);
    group->Release();
    EXPECT_EQ(label + L"41", DefaultName(m.doc, fresh, 0));

    // Not anchored in text: no default name.
    FrameObject* page = frames.Add(nullptr, 0);
    EXPECT_EQ(L"", DefaultName(m.doc, page, 0));
    // Too little room: the label is cut, the number kept; no room at all: none.
    const std::wstring cut = DefaultName(m.doc, fresh, 0, 4);
    EXPECT_EQ(label.substr(0, 1) + L"41", cut);
    EXPECT_EQ(L"(none)", DefaultName(m.doc, fresh, 0, 3));
    // Drawing objects take labels by kind.
    DrawObject rectangle(kDrawRectangle);
    EXPECT_EQ(Label(26100) + L"1", DefaultName(m.doc, &rectangle, 1));
    // Objects the factory makes carry their type in the type code only.
    DrawObject* ellipse = CreateDrawObject(102, 0);
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(Label(26102) + L"1", DefaultName(m.doc, ellipse, 1));
    ellipse->Release();
}

TEST(ObjectNames, ValidNamesAreUniqueAcrossInlineAndDrawingObjects) {
    MarksDocument m;
    MessageBoxRecorder boxes;
    NamedFrames frames(m);
    FrameObject* chart = frames.Add(L"Chart");
    m.doc->objectLayer = NewDrawingPage();
    auto* group = new TestGroup;
    auto* member = new DrawObject(kDrawRectangle);
    member->SetName(L"Inside");
    group->members.push_back(member);
    AddDrawingObject(m.doc->objectLayer, group);
    group->Release();

    EXPECT_EQ(0, ValidateObjectName(m.doc, L"", nullptr, 1));
    EXPECT_EQ(0, ValidateObjectName(m.doc, L"chart", nullptr, 1));
    EXPECT_EQ(0, ValidateObjectName(m.doc, L"INSIDE", nullptr, 1)) << "a group member's name is taken";
    EXPECT_EQ(1, ValidateObjectName(m.doc, L"CHART", chart, 1)) << "the object itself does not count";
    EXPECT_EQ(1, ValidateObjectName(m.doc, L"free", nullptr, 1));
    EXPECT_EQ((std::vector<uint32_t>{25002, 25003, 25003}), boxes.ids());

    EXPECT_EQ(1, CheckRenamedObjectName(m.doc, L"CHART", L"Chart", 1)) << "its own name in other capitals";
    EXPECT_EQ(0, CheckRenamedObjectName(m.doc, L"inside", L"Chart", 0));
    EXPECT_EQ(0, CheckRenamedObjectName(m.doc, L"", L"Chart", 0));
    EXPECT_EQ(3u, boxes.ids().size()) << "refusals without report show nothing";

    NamedObjectPlace place{};
    ASSERT_EQ(1, FindNamedObject(m.doc, L"inside", &place));
    EXPECT_EQ(1, place.isDrawing);
    EXPECT_EQ(member, place.object);
    EXPECT_EQ(kMainDrawingLayer, place.layerIndex);
    ASSERT_EQ(1, FindNamedObject(m.doc, L"CHART", &place));
    EXPECT_EQ(0, place.isDrawing);
    EXPECT_EQ(chart, place.object);
    EXPECT_EQ(kInlineObjectLayer, place.layerIndex);
    EXPECT_EQ(0, FindNamedObject(m.doc, L"nothing", &place));
    EXPECT_EQ(0, FindNamedObject(m.doc, L"", &place));
}

TEST(ObjectNames, EveryObjectOfARangeGetsAValidName) {
    MarksDocument m;
    NamedFrames frames(m);
    const std::wstring label = Label(26018);
    FrameObject* unnamed = frames.Add(nullptr);
    FrameObject* first = frames.Add(L"Same");
    FrameObject* twin = frames.Add(L"same");
    // A frame inside a frame's text is named as well.
    FrameObject* inner = CreateFrameObject(m.doc, nullptr, kObjectInText, 0);
    const uint32_t handle = RegisterObjectHandle(m.doc, inner);
    Paragraph* inText = AppendTestParagraph(m.doc, first->story, Concat({Units(L"in"), ObjectEscape(handle)}));
    inText->flags |= kParaOwnsEscapes;

    FrameObject keep = *unnamed;
    EnsureObjectName(m.doc, &keep, 2);
    EXPECT_EQ(L'\0', keep.name[0]) << "mode 2 keeps stored names";

    EnsureObjectNamesInRange(m.doc, nullptr, nullptr, nullptr);
    EXPECT_EQ(label + L"1", std::wstring(unnamed->name));
    // Of two equal names the first met yields; the other is then unique.
    EXPECT_EQ(label + L"2", std::wstring(first->name));
    EXPECT_EQ(label + L"3", std::wstring(inner->name)) << "named as its frame's text is walked";
    EXPECT_EQ(L"same", std::wstring(twin->name));
    for (const FrameObject* f : {unnamed, first, twin, inner})
        EXPECT_EQ(1, ValidateObjectName(m.doc, f->name, f, 0)) << f->name;

    int reported = 0;
    EXPECT_EQ(4, ForEachNamedObject(
                     m.view, [](const wchar_t*, int, void* data) { ++*static_cast<int*>(data); }, &reported, 2));
    EXPECT_EQ(4, reported);
}
