/*
 * Installs a drawing host whose static callback finds the current recorder through gCurrent, logs
 * the request, then answers it from the test's own function or by converting units. The
 * constructor saves the installed setup and the current recorder and the destructor puts both
 * back, so nested hosts must go in reverse order of their creation.
 */
#include "tests/drawing/recording_host.h"

#include <windows.h>

namespace {
RecordingHost* gCurrent = nullptr;
}

RecordingHost::RecordingHost(int units) : unitsPerPixel(units), saved(HostCopySetup()), outer(gCurrent) {
    DrawingHostSetup setup = {};
    setup.callback = &RecordingHost::Callback;
    setup.hostItemDataSize = kHostItemDataBytes;
    setup.storedItemDataSize = kHostItemDataBytes;
    setup.hitTolerance = kDefaultHitTolerance;
    InstallDrawingHost(&setup);
    gCurrent = this;
}

RecordingHost::~RecordingHost() {
    InstallDrawingHost(&saved);
    gCurrent = outer;
}

int RecordingHost::Count(int code) const {
    int n = 0;
    for (const HostRequest& r : requests) n += r.code == code;
    return n;
}

// The pointer leads into requests, so the next recorded request may invalidate it.
const HostRequest* RecordingHost::Last(int code) const {
    for (auto it = requests.rbegin(); it != requests.rend(); ++it)
        if (it->code == code) return &*it;
    return nullptr;
}

intptr_t RecordingHost::Callback(DrawContext* user, int code, intptr_t p, intptr_t q) {
    RecordingHost* host = gCurrent;
    if (!host) return 0;
    const HostRequest request = {user, code, p, q};
    // Recorded before answer runs, so Count and Last already see this request when called from
    // there.
    host->requests.push_back(request);
    if (host->answer) {
        const intptr_t result = host->answer(request);
        if (result != INTPTR_MIN) return result;
    }
    const int n = int(q);
    auto* pairs = reinterpret_cast<POINT*>(p);
    switch (code) {
    case kHostPixelsToDocument:
    case kHostPixelSizeToDocument:
        for (int i = 0; i < n; ++i) {
            pairs[i].x *= host->unitsPerPixel;
            pairs[i].y *= host->unitsPerPixel;
        }
        return 0;
    case kHostDocumentToPixels:
    case kHostDocumentSizeToPixels:
        for (int i = 0; i < n; ++i) {
            // Integer division truncates toward zero: at 12 units per pixel both 59 and 48 give 4.
            pairs[i].x /= host->unitsPerPixel;
            pairs[i].y /= host->unitsPerPixel;
        }
        return 0;
    default:
        return 0;
    }
}
