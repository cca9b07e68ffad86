// Counting a document or the selection of a view: characters, words,
// sentences, paragraphs, lines, pages, frames, tables, objects and form
// fields, walking the text stream of every story with its objects, the
// drawing objects, headers and footers; the layout gives lines and pages.
#pragma once
#include <cstdint>

struct Document;
struct InlineObject;
struct Story;
struct TextPosition;
struct View;

constexpr int kStatisticsSetUnits = 64;
constexpr uint32_t kStatisticsNoFormFieldContents = 4;  // mode bit

struct StatisticsCounters {
    Document* document;
    int32_t wholeDocument;
    uint32_t characters;
    uint32_t charactersNoSpaces;
    uint32_t words;
    uint32_t sentences;
    uint32_t paragraphs;  // with a character that is no space, an object or a field
    uint32_t sectionSpan;
    uint32_t groupSpan;
    uint32_t lines;
    uint32_t pageSpan;
    uint32_t frames;
    uint32_t tables;
    uint32_t objects;
    uint32_t formFields;
    uint32_t controls;
    uint32_t otherFrames;
    uint32_t wordLetters;
    uint32_t sentenceCharacters;
    uint32_t sentenceWords;
    uint32_t mode;
    wchar_t spaceSet[kStatisticsSetUnits + 1];
    wchar_t sentenceEndSet[kStatisticsSetUnits + 1];
    wchar_t separatorSet[kStatisticsSetUnits + 1];
};

// Zeroes the counters and reads the three character sets.
void InitStatisticsCounters(StatisticsCounters* c, Document* doc);
// By the view's cursor: a text selection or a cell range is counted alone,
// a caret or a selected frame counts the whole document; no cursor fails.
// 1 on success, 0 on failure.
int CollectDocumentStatistics(View* view, StatisticsCounters* c);
// The whole document by its kind, without a view.
int CountWholeDocument(Document* doc, StatisticsCounters* c);
// One inline object (and the stories it holds); 0 stops the count.
int CountDocumentStatistics(InlineObject* object, StatisticsCounters* c);
// The story from start to end (null: from its start, to its end).
int CountStoryStatistics(Story* story, const TextPosition* start, const TextPosition* end, StatisticsCounters* c);
