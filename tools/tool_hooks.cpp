#include "tools/tool_hooks.h"

#include "printing/print_document.h"

#include "tools/browse_targets.h"
#include "tools/document_properties.h"
#include "tools/find_dialog.h"
#include "tools/go_to_dialog.h"
#include "view/view_tool_hooks.h"

void InstallViewToolHooks() {
    ViewToolHooks& h = GetViewToolHooks();
    h.runFindReplaceDialog = RunFindReplaceDialog;
    h.findAgain = FindAgain;
    h.hasRememberedSearch = HasRememberedSearch;
    h.forgetDocumentSearch = ForgetDocumentSearch;
    h.runGoToDialog = RunGoToDialog;
    h.showDocumentProperties = ShowDocumentProperties;
    h.showDocumentPropertiesPage8 = ShowDocumentPropertiesPage8;
    h.showDocumentPropertiesSheet = ShowDocumentPropertiesSheet;
    h.stepToBrowseTarget = StepToBrowseTarget;
    h.printDocument = [](View* view, unsigned flags) { PrintCommand(view, flags); };
}
