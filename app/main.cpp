#include <cstdio>

int main() {
    std::puts(
        "Ferrolink 2.6.0: the radio library, simulator and tests are built. "
        "The window comes with the workspace.");
    return 0;
}
