// Entry point (being built): for now only reports the version.
#include <cstdio>

int main() {
    std::printf("keystrike %s\n", KEYSTRIKE_VERSION);
    return 0;
}
