// The count of untitled documents made so far in this process.
#pragma once

int& UntitledDocumentCount();
