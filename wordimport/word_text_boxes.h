// Text boxes of Word documents: the text frames that the drawings give
// their text boxes are listed by story (one list for the main text, one for
// the headers and footers), and after the text each listed frame receives
// its story of the text-box sub-document. Frames of a chain share the
// first frame's story.
#pragma once
#include <cstdint>
#include <vector>

#include "wordformat/word_plex.h"

class WordImporter;
struct FrameObject;
struct Story;

// One text-box story and the frame that shows it: section and kind are the
// header or footer's (0 and 0 in the main text), number is the 1-based
// story of the text-box plex, key = section * 1000 + kind * 100 + number.
struct TextBoxStoryEntry {
    int32_t section = 0, kind = 0, number = 0, key = 0;
    FrameObject* frame = nullptr;
};

// The import's text-box lists, sorted by key without two of one key, and
// the Word 6/95 drawing plexes, read on first use.
struct TextBoxStoryLists {
    std::vector<TextBoxStoryEntry> main, header;
    WordPlc drawingsMain, drawingsHeader;
    int drawingPlexesRead = 0;
    // Text boxes made so far in each list, for boxes without a number.
    int counted[2] = {0, 0};
    void Reset();
};

// Lists the story of a text frame; a key already listed keeps its first
// frame. 0 when the entry has no frame or no number.
int ListTextBoxStory(WordImporter* im, bool header, const TextBoxStoryEntry& entry);
// The number the next text box of the list gets when its file gives none:
// one above the highest listed so far.
int NextTextBoxNumber(WordImporter* im, bool header);
// The texts of the listed stories of kind 7 (main text boxes) or 8 (header
// and footer text boxes) read into their frames; a frame that continues a
// chain gets none of its own. 0 when a text cannot be read (the loop ends).
int ImportTextBoxTexts(WordImporter* im, int kind);
// Story n (1-based) of the kind's text-box plex read into the story; 1
// when there is no such story.
int ImportTextBoxText(WordImporter* im, int n, Story* story, int kind);
// The story number (1-based) of the main text's box whose shape is spid;
// 0 when no box of the file's main text is that shape.
int MainTextBoxOfShape(WordImporter* im, int32_t spid);
// A text frame of the size in the line at the text's end, listed to take
// main text-box story `number`; 0 when it cannot be made.
int AppendInlineTextBox(WordImporter* im, int32_t width, int32_t height, int number);
// The text-box plex of the main text (kind 7) or the headers (8), with its
// story descriptors when the file keeps them; 0 when the file has none.
int ReadTextBoxPlex(WordImporter* im, int kind, WordPlc* plc);
