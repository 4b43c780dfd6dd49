// The game's entry point. The window app and the headless automation runner arrive with the
// window-app work; until then the binary only reports its build.
#include <cstdio>

int main() {
    std::puts("solitaire: engine build only");
    return 0;
}
