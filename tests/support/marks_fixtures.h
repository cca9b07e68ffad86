// Documents for the tests of bookmarks, notes, references, object names
// and form fields: a document with a view and the built language file,
// paragraphs made of text and mark records, and a recorder of message
// boxes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/field_fixtures.h"

struct Document;
struct Paragraph;
struct Story;
struct View;
struct FrameObject;

class MarksDocument {
public:
    MarksDocument();
    ~MarksDocument();
    MarksDocument(const MarksDocument&) = delete;
    MarksDocument& operator=(const MarksDocument&) = delete;

    // Appends a body paragraph with exactly these units.
    Paragraph* Add(const std::vector<uint16_t>& units);
    // A bookmark record with the document's next number.
    std::vector<uint16_t> Bookmark(const wchar_t* name);
    // A note with its text, optionally starting with its own mark.
    FrameObject* NewNote(const wchar_t* text, bool ownMark = true);
    // The referring mark of a note: style instruction, record, end instruction.
    std::vector<uint16_t> NoteMark(FrameObject* note, const wchar_t* mark = L"");
    std::vector<uint16_t> Reference(int kind, int show, const wchar_t* name);
    void Place(Paragraph* para, int offset);
    // The body text with records shown as [B name], [N mark], [R result].
    std::wstring Text() const;

    BuiltLanguageScope language;
    Document* doc;
    View* view;
};

// Unit offset of the first field record of the type in the paragraph, -1.
int FieldOffset(const Paragraph* para, int type, int nth = 0);
uint16_t* FieldAt(Paragraph* para, int type, int nth = 0);

class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    const std::vector<uint32_t>& ids() const;
};
