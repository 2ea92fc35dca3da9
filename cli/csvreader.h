#pragma once

#include <istream>
#include <string>
#include <vector>

namespace korvix::cli {

// Reads comma-separated records: fields may be quoted with '"' (a doubled quote
// inside stands for one, and a quoted field may hold commas and line breaks);
// lines may end in CR LF.
class CsvReader
{
public:
    explicit CsvReader(std::istream &in) : m_in(in) {}

    // The next record, skipping empty lines; false at the end of the input.
    // Throws std::runtime_error on a quoted field that never ends.
    bool next(std::vector<std::string> &fields);

    // The line on which the last record returned began, from 1.
    long long recordLine() const { return m_recordLine; }

private:
    std::istream &m_in;
    long long m_line = 0;
    long long m_recordLine = 0;
};

} // namespace korvix::cli
