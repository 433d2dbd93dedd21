/*
 * Writes one line to stderr in the local 8-bit encoding, then flushes.
 */
#include "app/StandardError.h"

#include <cstdio>

void WriteToStandardError(const QString& Text)
{
    std::fprintf(stderr, "%s\n", Text.toLocal8Bit().constData());
    std::fflush(stderr);
}
