/*
 * Holds the application-wide record that App hands out, creates and frees it, and reads the
 * control settings into it.
 */
#include "shell/services/application_record.h"

#include <cstring>

#include "base/memory.h"
#include "shell/services/settings.h"

namespace {
ApplicationRecord gFallbackRecord;
ApplicationRecord* gApplicationRecord = nullptr;
}  // namespace

// Before creation and after freeing, callers get the fallback record; what they write there is not
// carried over, so references should not be kept across either step.
ApplicationRecord& App() { return gApplicationRecord ? *gApplicationRecord : gFallbackRecord; }

ApplicationRecord* CreateApplicationRecord(HINSTANCE instance) {
    if (!gApplicationRecord) {
        gApplicationRecord = static_cast<ApplicationRecord*>(AllocMem(sizeof(ApplicationRecord)));
        if (!gApplicationRecord) return nullptr;
        // No constructor runs on this memory; fields start at zero unless set below, which a
        // repeated call does again.
        std::memset(static_cast<void*>(gApplicationRecord), 0, sizeof(ApplicationRecord));
    }
    gApplicationRecord->instance = instance;
    gApplicationRecord->platformId = 2;
    gApplicationRecord->waitForMessages = 1;
    gApplicationRecord->frameEnabled = 1;
    return gApplicationRecord;
}

void FreeApplicationRecord() {
    FreeMem(gApplicationRecord);
    gApplicationRecord = nullptr;
}

void ReadControlSettings() {
    ApplicationRecord& app = App();
    app.option18322 = GetSettingInt(SettingId(1012), SettingId(18322), 1);
    app.hotTracking = GetSettingInt(SettingId(1012), SettingId(18323), 1);
    app.showToolTips = GetSettingInt(SettingId(1012), SettingId(18318), 1);
    const int large = GetSettingInt(SettingId(1012), SettingId(18372), 0);
    // Large icons set both low flag bits and a scale of 3/2, otherwise 0 and 1/1.
    app.displayFlags = large ? 3 : 0;
    app.iconScaleNumerator = large ? 3 : 1;
    app.iconScaleDenominator = large ? 2 : 1;
    if (!app.arrowCursor) app.arrowCursor = LoadCursorW(nullptr, IDC_ARROW);
}
