#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvix::cli {

// A record of a CSV file: its cells held in one text, so that a long line of
// many short cells costs a few bytes per cell (bench_calculation
// batchLongLineOfEmptyCells).
class CsvRecord
{
public:
    std::size_t size() const { return m_ends.size(); }
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
        return std::string_view(m_text).substr(begin, m_ends[i] - begin);
    }

private:
    friend class CsvReader;
    std::string m_text;
    std::vector<std::uint32_t> m_ends; // where each cell ends in m_text
};

// Reads comma-separated records as RFC 4180 has them: a cell that begins with
// '"' is quoted, a doubled quote inside stands for one, and commas, CR and LF
// inside it belong to the cell as they stand. A quote inside a cell that does
// not begin with one is an ordinary character (3" pipe). Records end in LF or
// CR LF; empty lines hold no record.
class CsvReader
{
public:
    explicit CsvReader(std::istream &in) : m_in(*in.rdbuf()) {}

    // The next record; false at the end of the input. Throws std::runtime_error
    // for a quoted cell that never ends, text after the closing quote of a cell,
    // and a record of 4 GiB or more.
    bool next(CsvRecord &record);

    // The line on which the last record returned began, from 1.
    long long recordLine() const { return m_recordLine; }
    // The line being read, from 1.
    long long line() const { return m_line; }

private:
    int get();
    int peek();
    void skipByteOrderMark();

    std::streambuf &m_in;
    std::string m_pending; // bytes read ahead and given back, next first
    long long m_line = 1;
    long long m_recordLine = 0;
    bool m_started = false;
};

} // namespace korvix::cli
