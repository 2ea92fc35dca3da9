#pragma once

#include "fastnumber.h"
#include "jsonstring.h"
#include "repeatednumber.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace korvix {

// A piece made once and written over and over (a key with its unit, a model's
// opening). Kept in room of a fixed size, it is written by one copy of that
// size instead of a call for each length; a longer one is kept as it is.
class FixedPiece
{
public:
    static constexpr std::size_t kRoom = 64;

    FixedPiece() = default;
    explicit FixedPiece(std::string_view text) : m_size(text.size())
    {
        if (text.size() <= kRoom)
            std::memcpy(m_room, text.data(), text.size());
        else
            m_long = text;
    }

private:
    friend class JsonWriter;
    char m_room[kRoom] = {};
    std::size_t m_size = 0;
    std::string m_long;
};

// JSON text written straight into room made ahead in a string, a piece at a
// time, instead of appended to it byte by byte; the string is cut back to what
// was written when the writer goes. Keys and other fixed pieces are written as
// they stand: they are made already in JSON form, with quotes and colon. The
// CSV rows are written with its pieces and numbers too.
class JsonWriter
{
public:
    explicit JsonWriter(std::string &out);
    ~JsonWriter();
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;

    void piece(std::string_view text)
    {
        room(text.size());
        std::memcpy(m_at, text.data(), text.size());
        m_at += text.size();
    }
    void piece(const FixedPiece &fixed)
    {
        if (fixed.m_size > FixedPiece::kRoom) {
            piece(std::string_view(fixed.m_long));
            return;
        }
        room(FixedPiece::kRoom);
        std::memcpy(m_at, fixed.m_room, FixedPiece::kRoom);
        m_at += fixed.m_size;
    }
    // A literal piece; its size is known where it is written.
    template <std::size_t N> void piece(const char (&text)[N])
    {
        room(N - 1);
        std::memcpy(m_at, text, N - 1);
        m_at += N - 1;
    }
    void piece(char c)
    {
        room(1);
        *m_at++ = c;
    }

    // A text that may need escaping.
    void string(std::string_view text)
    {
        room(jsonStringRoom(text.size()));
        m_at = writeJsonString(m_at, text);
    }

    // 17 significant digits, or null where the value is no finite number.
    void number(double value)
    {
        room(kNumber17Size);
        if (std::isfinite(value))
            m_at = writeNumber17(m_at, value);
        else
            m_at = put(m_at, "null");
    }
    // The same from the text kept in `kept` where the value is the one it holds.
    void number(RepeatedNumber &kept, double value)
    {
        room(kNumber17Size);
        if (std::isfinite(value))
            m_at = kept.write(m_at, value);
        else
            m_at = put(m_at, "null");
    }
    // 17 significant digits whatever the value, as the result columns are written.
    void anyNumber(RepeatedNumber &kept, double value)
    {
        room(kNumber17Size);
        m_at = kept.write(m_at, value);
    }

    void integer(long long value)
    {
        room(24);
        m_at = std::to_chars(m_at, m_at + 24, value).ptr;
    }

    void boolean(bool value)
    {
        if (value)
            piece("true");
        else
            piece("false");
    }

private:
    template <std::size_t N> static char *put(char *to, const char (&text)[N])
    {
        std::memcpy(to, text, N - 1);
        return to + N - 1;
    }
    void room(std::size_t size)
    {
        if (size > std::size_t(m_end - m_at))
            grow(size);
    }
    void grow(std::size_t size);

    std::string &m_out;
    char *m_at;
    char *m_end;
};

} // namespace korvix
