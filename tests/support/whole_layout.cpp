#include "tests/support/whole_layout.h"

#include "docmodel/document.h"
#include "layout/pagination.h"

int LayOutWholeDocument(Document* doc) {
    RestartLayoutAtPage(doc, 0, 1);
    return RelayoutToPage(doc, 0x7FFF, 0);  // to the end
}
