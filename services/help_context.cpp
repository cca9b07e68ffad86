#include "services/help_context.h"

#include "services/program_folders.h"
#include "services/shell_text.h"

namespace {
int gHelpContext = 0;
int gDialogHelpContext = 0;

struct HelpRange {
    int first;
    int last;
    int topic;
};
const HelpRange kHelpRanges[] = {
    {-1, -1, 1},         {0, 0, 1},           {100, 100, 1},       {16006, 16006, 1},   {1000, 1003, 6223},
    {4000, 4000, 6223},  {1205, 1205, 1204},  {1220, 1220, 3002},  {1231, 1233, 1230},  {1234, 1234, 5602},
    {1245, 1245, 1240},  {1247, 1247, 1240},  {1256, 1257, 1240},  {3550, 3550, 5707},  {3552, 3552, 5707},
    {9520, 9523, 5707},  {9530, 9539, 5707},  {3560, 3560, 5708},  {3562, 3562, 5708},  {9540, 9543, 5708},
    {9550, 9558, 5708},  {5014, 5014, 5900},  {5902, 5906, 5900},  {5500, 5503, 100},   {5505, 5507, 100},
    {6703, 6703, 100},   {11000, 11000, 100}, {5605, 5606, 5603},  {5702, 5703, 5701},  {5705, 5705, 5701},
    {5801, 5803, 5800},  {5813, 5813, 5800},  {5818, 5818, 5800},  {5806, 5807, 5805},  {5811, 5812, 5805},
    {5820, 5820, 5821},  {7117, 7117, 5821},  {5915, 5915, 5914},  {5917, 5918, 5711},  {5953, 5953, 5951},
    {6008, 6008, 6007},  {9579, 9587, 6007},  {6011, 6011, 6010},  {6021, 6021, 6020},  {16000, 16000, 6020},
    {6106, 6107, 6105},  {6211, 6211, 5040},  {6509, 6509, 6500},  {6520, 6521, 6500},  {6523, 6523, 6500},
    {6522, 6522, 6205},  {9500, 9500, 1211},  {9570, 9578, 5710},  {16001, 16002, 26822}, {16004, 16004, 26822},
    {16007, 16007, 26822}, {16009, 16009, 26822}, {16012, 16013, 26822}, {26811, 26820, 26822},
    {26860, 26873, 27000}};
}  // namespace

int MapHelpContext(int id) {
    if (id >= 1020 && id <= 1029) return 5601;
    if (id >= 6750 && id <= 6850) return 6032;
    for (const HelpRange& range : kHelpRanges)
        if (id >= range.first && id <= range.last) return range.topic;
    return id;
}

int SetHelpContext(int id) {
    int previous = gHelpContext;
    gHelpContext = MapHelpContext(id);
    return previous;
}

int GetHelpContext() { return gHelpContext; }

int SetDialogHelpContext(int id) {
    int previous = gDialogHelpContext;
    gDialogHelpContext = MapHelpContext(id);
    return previous;
}

void GetHtmlHelpFolder(wchar_t* path) { CopyWideText(path, GetProgramFolder(kFolderHtmlHelp), 261); }

namespace {
ContextHelpHook gContextHelpHook = nullptr;
}

void SetContextHelpHook(ContextHelpHook hook) { gContextHelpHook = hook; }

void ShowContextHelp(HWND window, int helpCommand) {
    if (gContextHelpHook) gContextHelpHook(window, helpCommand, gHelpContext);
}
