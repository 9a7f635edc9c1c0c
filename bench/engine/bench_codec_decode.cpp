// Decodes one large well-formed message of a chosen shape in a child
// process and prints its time and the child's peak resident memory per
// input byte.
//   bench_codec_decode [--mib N] [--shape nulls|lists|strings|maps]
#include "engine/codec.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

using namespace engine;

namespace {

void putSize(Bytes &out, std::size_t n)
{
    out.push_back(255);
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(n >> (8 * i)));
}

// A flat list filling `total` bytes with elements of one shape.
Bytes message(const std::string &shape, std::size_t total)
{
    Bytes out{12};
    std::size_t each = 1;
    if (shape == "lists")
        each = 3; // [null]
    else if (shape == "strings")
        each = 3; // "a"
    else if (shape == "maps")
        each = 4; // {null: null}
    const std::size_t count = (total - 6) / each;
    putSize(out, count);
    out.reserve(total);
    for (std::size_t i = 0; i < count; ++i) {
        if (shape == "lists")
            out.insert(out.end(), {12, 1, 0});
        else if (shape == "strings")
            out.insert(out.end(), {7, 1, 'a'});
        else if (shape == "maps")
            out.insert(out.end(), {13, 1, 0, 0});
        else
            out.push_back(0);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    std::size_t mib = 16;
    std::string shape = "nulls";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--mib") == 0)
            mib = std::stoul(argv[i + 1]);
        else if (std::strcmp(argv[i], "--shape") == 0)
            shape = argv[i + 1];
    }
    const Bytes bytes = message(shape, mib * 1024 * 1024);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const pid_t child = fork();
    if (child == 0) {
        const auto start = std::chrono::steady_clock::now();
        const auto value = StandardMessageCodec::decode(bytes);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%s, %zu MiB: %s in %.0f ms\n", shape.c_str(), mib, value ? "decoded" : "refused", ms);
        std::fflush(stdout);
        _exit(value ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    // The child starts with the parent's pages (the message itself).
    const double peak = double(usage.ru_maxrss) * 1024.0;
    std::printf("peak resident %.0f MiB, %.1f bytes per input byte beyond the message\n", peak / 1048576.0,
                (peak - double(before.ru_maxrss) * 1024.0) / double(bytes.size()));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
