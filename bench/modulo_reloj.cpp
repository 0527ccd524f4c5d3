// bench_modulo_reloj: a stand-in suite module for the click benchmark. As soon
// as its process runs it appends "modulo|<CLOCK_REALTIME ns>" to the file named
// by PORTALYX_BENCH_SALIDA and ends; nothing else, so the time noted is the
// moment the module's process started, not a window's.

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main()
{
    timespec t {};
    clock_gettime(CLOCK_REALTIME, &t);
    const char* output = std::getenv("PORTALYX_BENCH_SALIDA");
    if (output == nullptr)
        return 1;
    std::FILE* f = std::fopen(output, "a");
    if (f == nullptr)
        return 1;
    std::fprintf(f, "modulo|%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    std::fclose(f);
    return 0;
}
