// The desktop edition's entry point. Until the game itself is in place it only
// says what this build holds.
#include <cstdio>

int main() {
    std::puts("parking: the game is not playable yet; this build holds the libraries built so far.");
    return 0;
}
