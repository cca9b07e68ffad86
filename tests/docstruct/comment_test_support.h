// Comments for the comment tests: records with frames made directly, and
// a byte image of the comment table and layer to compare across undo.
#pragma once
#include <string>
#include <vector>

#include "docstruct/comments.h"

struct Document;

// Adds a live comment whose frame is appended to the comment layer (made
// when missing); its table index.
int AddTestComment(Document* doc, TextAnchor start, TextAnchor end, const std::vector<CommentCell>& cells = {},
                   int author = 0, int time = 0);
// The comment table (every slot, with cells and initials), the layer's
// objects and their host items, as text.
std::string CommentImage(const Document* doc);
// Table indices of the live comments.
std::vector<int> LiveComments(const Document* doc);
