// A drawing host for tests: records every request it is sent and answers
// the unit conversions with a fixed number of document units per pixel,
// putting the host that was installed back when it goes.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "drawing/host/drawing_host.h"

struct HostRequest {
    DrawContext* user;
    int code;
    intptr_t p, q;
};

class RecordingHost {
public:
    // `unitsPerPixel` document units make one device pixel (12 is 100 % at
    // 100 dpi; 1 makes the conversions the identity).
    explicit RecordingHost(int unitsPerPixel = 1);
    ~RecordingHost();
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    std::vector<HostRequest> requests;
    int unitsPerPixel;
    // An answer of the test's own; INTPTR_MIN leaves the host's default
    // (the conversions, and 0 for every other code).
    std::function<intptr_t(const HostRequest&)> answer;

    int Count(int code) const;
    const HostRequest* Last(int code) const;

private:
    static intptr_t Callback(DrawContext* user, int code, intptr_t p, intptr_t q);
    DrawingHostSetup saved;
    RecordingHost* outer;
};
