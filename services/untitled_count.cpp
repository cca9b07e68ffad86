#include "services/untitled_count.h"

int& UntitledDocumentCount() {
    static int count = 0;
    return count;
}
