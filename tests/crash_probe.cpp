// A program that crashes on purpose: its test must be reported failed,
// which shows that a crashing test can never pass under Wine.
#include <cstdio>

int wmain() {
    std::puts("crashing on purpose");
    std::fflush(stdout);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
