/*
 * Implements CsvReader on top of a streambuf, with a small stack of given-back bytes for the
 * look-ahead that the byte order mark and a lone CR need. get and peek serve m_pending before the
 * stream, so bytes that are given back are read again in their order. next skips a leading byte
 * order mark on its first call and passes over empty lines. It then reads cells into one record
 * text and counts lines for the messages it throws.
 */
#include "csvreader.h"

#include <limits>

namespace korvix::cli {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

} // namespace

int CsvReader::get()
{
    if (!m_pending.empty()) {
        // Bytes come out as unsigned char values, so a byte such as 0xEF is never taken for kEnd,
        // which is negative; m_pending is read from its back.
        const auto c = static_cast<unsigned char>(m_pending.back());
        m_pending.pop_back();
        return c;
    }
    return m_in.sbumpc();
}

int CsvReader::peek()
{
    if (!m_pending.empty())
        return static_cast<unsigned char>(m_pending.back());
    return m_in.sgetc();
}

// Spreadsheets often save UTF-8 with a byte order mark before the header.
void CsvReader::skipByteOrderMark()
{
    static constexpr std::string_view kMark = "\xEF\xBB\xBF";
    std::string read;
    while (read.size() < kMark.size() && peek() == static_cast<unsigned char>(kMark[read.size()]))
        read.push_back(static_cast<char>(get()));
    // When only part of the mark matched, the bytes read are given back in reverse, so get returns
    // them in their original order; a full mark is dropped.
    if (read.size() < kMark.size())
        m_pending.assign(read.rbegin(), read.rend());
}

bool CsvReader::next(CsvRecord &record)
{
    if (!m_started) {
        m_started = true;
        skipByteOrderMark();
    }
    // Empty lines (LF or CR LF alone) are passed over.
    for (;;) {
        const int c = peek();
        if (c == kEnd)
            return false;
        if (c == '\n') {
            get();
            ++m_line;
        } else if (c == '\r') {
            get();
            if (peek() == '\n') {
                get();
                ++m_line;
            } else if (peek() != kEnd) {
                // A CR not followed by LF starts a record, so it is given back and becomes the
                // first byte of the first cell. A CR that ends the input is dropped, and the loop
                // then returns false.
                m_pending.push_back('\r');
                break;
            }
        } else {
            break;
        }
    }
    // The record's line is the line of its first byte, after any empty lines that were skipped.
    m_recordLine = m_line;
    record.m_text.clear();
    record.m_ends.clear();

    const auto endCell = [&] {
        // Cell ends are stored as 32-bit offsets, so a text length or cell count that reaches the
        // uint32_t maximum is refused rather than wrapped.
        if (record.m_text.size() >= std::numeric_limits<std::uint32_t>::max() ||
            record.m_ends.size() >= std::numeric_limits<std::uint32_t>::max())
            throw std::runtime_error("the record on line " + std::to_string(m_recordLine) +
                                     " is 4 GiB long or longer");
        record.m_ends.push_back(static_cast<std::uint32_t>(record.m_text.size()));
    };
    // True when c ends the record: LF, CR LF or the end of the input.
    const auto endsRecord = [&](int c) {
        if (c == kEnd)
            return true;
        if (c == '\n') {
            ++m_line;
            return true;
        }
        // A CR that ends the input ends the last line of a file saved with CR LF.
        if (c == '\r' && (peek() == '\n' || peek() == kEnd)) {
            if (get() == '\n')
                ++m_line;
            return true;
        }
        return false;
    };

    for (;;) {
        int c = get();
        if (c == '"') {
            // Kept so that a quoted cell running to the end of the input is reported at the line
            // where it began.
            const long long cellLine = m_line;
            for (;;) {
                c = get();
                if (c == kEnd)
                    throw std::runtime_error("a quoted cell that begins on line " +
                                             std::to_string(cellLine) + " never ends");
                if (c == '"') {
                    // A doubled quote stores a single quote: the second one is consumed here and
                    // the first is appended below. A lone quote closes the cell.
                    if (peek() != '"')
                        break;
                    get();
                } else if (c == '\n') {
                    ++m_line;
                }
                record.m_text.push_back(static_cast<char>(c));
            }
            c = get();
            // After the closing quote only a comma, LF, CR LF or the end of the input may follow,
            // so "ab"c throws.
            if (c != ',' && !endsRecord(c))
                throw std::runtime_error("line " + std::to_string(m_line) +
                                         ": text after the closing quote of cell " +
                                         std::to_string(record.m_ends.size() + 1) +
                                         " (a quote inside a quoted cell is written twice)");
        } else {
            // An unquoted cell runs to the next comma or end of record. Quotes inside it are kept
            // as ordinary bytes, and so is a CR that is followed by neither LF nor the end.
            while (c != ',' && !endsRecord(c)) {
                record.m_text.push_back(static_cast<char>(c));
                c = get();
            }
        }
        endCell();
        // A comma always means that another cell follows, even an empty one at the end of the
        // line: "a," gives two cells.
        if (c != ',')
            return true;
    }
}

} // namespace korvix::cli
