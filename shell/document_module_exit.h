// The document side's part of shutting down: settings older versions left
// behind go, the view options and the build string are written, and the
// key tables are freed.
#pragma once

// Keys of the program's section and whole sections no version reads any
// more.
void DeleteObsoleteSettings();
void ExitDocumentModule();
