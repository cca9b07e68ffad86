// The internal text codes through which the one-line rich-text control
// exchanges its content: UTF-16 text in which backslash codes switch
// character formats ("\b7 ", "\fn"Arial"", "\cf#ff "), stand for tabs,
// line and paragraph breaks ("\tab ", "\line ", "\par ", a CR LF or "\n")
// and hold literal-text fields ("\field text " or, when the text holds a
// space, "\field "text" "). "\\" is one backslash.
#pragma once
#include <cstdint>

struct CharFormat;
struct Document;
struct Paragraph;
struct View;

// WriteTextCodes flags.
constexpr int kTextCodesFormats = 1;      // write the character formats
constexpr int kTextCodesDifferences = 2;  // only where they differ from the base format

// Working limits of the parser: units between two paragraph breaks, a
// font name and a field text. Longer pieces are cut in order: what does
// not fit is dropped up to the next paragraph break.
constexpr int kTextCodesBufferUnits = 16384;
constexpr int kTextCodesFontNameUnits = 99;
constexpr int kTextCodesFieldTextUnits = 199;

// The codes of the paragraphs from `first` to the end of its story; a
// null buffer only counts. Colours are looked up in the current colour
// list. The number of characters + 1.
int WriteTextCodes(Document* doc, const Paragraph* first, const CharFormat* base, wchar_t* buffer, int flags);
// Inserts the text of the codes at the view's cursor; with formats off the
// text takes the base format and format codes are dropped.
void ParseTextCodes(View* view, const CharFormat* base, const wchar_t* codes, int withFormats);
// Plain text in place: every code up to and including the next blank
// outside double quotes goes; paragraph and page breaks leave a line feed.
// The end of the result.
wchar_t* StripTextCodes(wchar_t* codes);
