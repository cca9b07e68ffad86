// register_verbs FOLDER BASENAME: registers the shell verbs of the file type
// for the program FOLDER\BASENAME.exe as the viewer's start-up does, so that
// the uninstaller's tests remove what the viewer itself wrote. Exit code 0
// when the entries are in place.
#include "ole/registry_text.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) return 2;
    return RegisterFileTypes(argv[1], argv[2], 1) ? 0 : 1;
}
