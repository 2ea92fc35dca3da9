#include "jsonwriter.h"

#include <algorithm>

namespace korvix {

namespace {

// Room is made in steps of at least this much: few enough steps for a row of
// many models, while the room filled beyond the last piece stays small (a
// string fills all the room it is given before it is written).
constexpr std::size_t kRoomStep = 4096;

} // namespace

JsonWriter::JsonWriter(std::string &out) : m_out(out), m_at(out.data() + out.size()), m_end(m_at) {}

JsonWriter::~JsonWriter()
{
    m_out.resize(std::size_t(m_at - m_out.data()));
}

void JsonWriter::grow(std::size_t size)
{
    const std::size_t used = std::size_t(m_at - m_out.data());
    m_out.resize(used + std::max(size, kRoomStep));
    m_at = m_out.data() + used;
    m_end = m_out.data() + m_out.size();
}

} // namespace korvix
