#include "csvreader.h"

#include <stdexcept>

namespace korvix::cli {

bool CsvReader::next(std::vector<std::string> &fields)
{
    std::string line;
    do {
        if (!std::getline(m_in, line))
            return false;
        ++m_line;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    } while (line.empty());
    m_recordLine = m_line;
    // Spreadsheets often save UTF-8 with a byte order mark before the header.
    if (m_line == 1 && line.starts_with("\xEF\xBB\xBF"))
        line.erase(0, 3);

    fields.assign(1, std::string());
    bool quoted = false;
    for (std::size_t i = 0;; ++i) {
        if (i == line.size()) {
            if (!quoted)
                break;
            // A line break inside a quoted field belongs to the field.
            if (!std::getline(m_in, line))
                throw std::runtime_error("a quoted field that begins on line " +
                                         std::to_string(m_recordLine) + " never ends");
            ++m_line;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            fields.back().push_back('\n');
            i = static_cast<std::size_t>(-1);
            continue;
        }
        const char c = line[i];
        if (quoted) {
            if (c != '"')
                fields.back().push_back(c);
            else if (i + 1 < line.size() && line[i + 1] == '"')
                fields.back().push_back(line[++i]);
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    return true;
}

} // namespace korvix::cli
