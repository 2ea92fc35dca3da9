#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace korvix::cli {

// Where the results go (standard output), written in chunks that each end
// after a whole row. Every write is checked; a chunk that could not be
// written whole is taken back again when the output is a regular file, so
// what stays there ends after the last whole row.
class ResultOutput
{
public:
    explicit ResultOutput(std::FILE *out) : m_out(out) {}

    // Writes the chunk and empties it. False once a write has failed; the
    // reason is then in error().
    bool write(std::string &chunk);
    // Writes a chunk that stays where it is.
    bool write(std::string_view chunk);

    const std::string &error() const { return m_error; }

private:
    bool writeToDescriptor(int descriptor, std::string_view chunk);

    std::FILE *m_out;
    std::string m_error;
};

} // namespace korvix::cli
