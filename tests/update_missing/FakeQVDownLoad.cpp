// A download library that lacks its unpacking function: every file is
// outdated and every download succeeds.

#include <cstdint>
#include <cstdio>

extern "C" {

__attribute__((visibility("default"))) int CompareFileToDown(const char*, const char*) { return 1; }

__attribute__((visibility("default"))) int QVDownLoadFileEx(int, const char*, const char*, const char*, const char*,
                                                            const char* localFile, int32_t*, char* message, int32_t*,
                                                            unsigned char)
{
    if (message != nullptr) message[0] = '\0';
    FILE* f = std::fopen(localFile, "wb");
    if (f == nullptr) return 0;
    std::fputs("not really a zip", f);
    std::fclose(f);
    return 1;
}
}
