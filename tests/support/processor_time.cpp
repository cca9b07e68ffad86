/*
 * Sums the process's kernel and user times, or answers 0 when the system gives none.
 */
#include "tests/support/processor_time.h"

#include <windows.h>

#include <cstdint>

double ProcessorSeconds(double* kernelSeconds) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    // FILETIME counts ticks of 100 ns: 25000000 of them make 2.5 seconds.
    auto seconds = [](const FILETIME& t) { return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e7; };
    if (kernelSeconds) *kernelSeconds = seconds(kernel);
    return seconds(kernel) + seconds(user);
}
