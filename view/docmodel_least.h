// Page formats of a document, as far as a new document needs them; the
// view's page code extends them.
#pragma once
#include <cstdint>

struct Document;

#include "docmodel/border_format.h"
#include "view/page_formats.h"


