// Marks an id of a text or a string list of the language file where it is
// not the literal argument of a reader call (tables, constants), so that the
// id check of the build finds it (scripts/scan_text_ids.py). Every layer
// may name ids; the language file itself is the application services'.
#pragma once

#define TEXT_ID(n) (n)
#define LIST_ID(n) (n)
