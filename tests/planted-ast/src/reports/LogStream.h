#pragma once
#include <fstream>

// A log written through a standard file stream, by a class of its own derived from it.
struct LogStream : std::ofstream {
    using std::ofstream::ofstream;
};
