/*
 * The deleter passes the document to FreeDocument when a DocPtr lets go.
 */
#include "tests/support/owned_document.h"

#include "view/document_life.h"

void DocDeleter::operator()(Document* doc) const { FreeDocument(doc); }
