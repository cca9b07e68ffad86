// How a comment shows on the page: the colour that marks it and the header
// line of its balloon.
#pragma once
#include <windows.h>

#include <cstdint>

#include "services/language_file.h"

struct Comment;
struct Document;
struct Shading;

constexpr uint32_t kTextCommentHeaderNameDate = TEXT_ID(16996);
constexpr uint32_t kTextCommentHeaderOne = TEXT_ID(16997);
constexpr uint32_t kTextCommentNoName = TEXT_ID(16829);

// The document's second option word: comments are hidden.
constexpr uint16_t kOptionCommentsHidden = 0x0400;

// The colour that marks the comment (emphasis -1 untinted, 0 a 15 % and
// other values a 30 % tint on the page colour); with addToDocument the
// document colour index + 1 of it, else 0.
int GetCommentColour(Document* doc, const Comment* comment, int emphasis, int addToDocument, COLORREF* rgb,
                     Shading* shading);
// The header line of a comment (name and date, or initials and date), its
// length; the bold 10-point character format it is shown in, interned,
// when asked for (-1 when it can't be).
int FormatCommentHeader(Document* doc, const Comment* comment, wchar_t* text, int capacity, int* charFormat,
                        int withName);
