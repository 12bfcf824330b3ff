// A compiler-like program for the project command tests: prints its first argument (unless it is
// "-") and ends with the exit code its second names, after waiting the milliseconds of the third;
// a fourth names a file that gets the first argument too, for programs started without a console.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "-") != 0) std::printf("%s\n", argv[1]);
    std::fflush(stdout);
    if (argc > 4)
        if (std::FILE* f = std::fopen(argv[4], "wb")) {
            std::fputs(argv[1], f);
            std::fclose(f);
        }
    if (argc > 3) ::Sleep(static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10)));
    return argc > 2 ? static_cast<int>(std::strtoul(argv[2], nullptr, 10)) : 0;
}
