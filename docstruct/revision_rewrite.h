// Rewriting the format instructions of a paragraph: every unit of a stretch
// keeps or changes its effective format or goes, and the instructions are
// written anew between units whose formats differ.
#pragma once

struct Document;
struct Paragraph;
struct CharFormat;

// May change the format of a unit in the stretch; false removes the unit.
using UnitFormatChange = bool (*)(Document* doc, CharFormat* format, void* context);

// Applies the change to the units in [*from, *to) (and to the format at the
// paragraph's end when the stretch reaches it); *from and *to follow the
// text. True when the text changed.
bool RewriteParagraphFormats(Document* doc, Paragraph* p, int* from, int* to, UnitFormatChange change, void* context);
