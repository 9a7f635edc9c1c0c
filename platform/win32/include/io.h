// The C runtime's low-level descriptor calls under their Windows names.
#pragma once

#include <cstdio>
#include <unistd.h>

inline int _dup2(int from, int to)
{
    return ::dup2(from, to);
}
inline int _fileno(std::FILE *stream)
{
    return ::fileno(stream);
}
