// The process's processor time, user and system, for benchmarks: on a busy
// machine the speed by processor time says more than the speed by the clock.
#pragma once

// Seconds of processor time the process has used; the system's part in
// *kernelSeconds when asked.
double ProcessorSeconds(double* kernelSeconds = nullptr);
