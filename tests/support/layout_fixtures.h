// Documents laid out for layout tests: paragraphs in given formats, a run
// into areas of one width, and the resulting lines read back from the runs.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct Document;
struct Paragraph;
struct Story;
struct TextRun;

struct LaidRun {
    Paragraph* para;
    const TextRun* run;
    std::wstring text;
};

struct LaidLine {
    std::vector<LaidRun> runs;
    std::wstring Text() const;
    int Left() const;
    // The end of the visible text (trailing blanks and marks left out).
    int VisibleRight(Document* doc) const;
    bool Hyphenated() const;
};

struct LayoutFixture {
    LayoutFixture();
    ~LayoutFixture();
    Document* doc;
    Story* story;
    // A paragraph format made from format 0 with the changes applied.
    int ParaFormatWith(int alignment, int lineSpacing = 100, int hyphenation = 0, int tabList = 0);
    int CharFormatWithFont(const wchar_t* face, int size);
    int TabListOf(std::initializer_list<std::pair<int, int>> stops);  // {position, kind}
    Paragraph* Add(const std::vector<uint16_t>& units, int paraFormat = 0);
    // Lays the story into areas of the width (height unbounded); the result
    // of the run.
    int Layout(int width, int height = 0x3FFF);
    std::vector<LaidLine> Lines() const;
};
