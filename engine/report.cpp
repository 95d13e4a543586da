#include "report.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <utility>

namespace engine {

ReportWriter::ReportWriter(ReportWriter &&other) noexcept
    : m_out(std::exchange(other.m_out, nullptr)), m_active(std::exchange(other.m_active, false)),
      m_batch(other.m_batch), m_data(std::exchange(other.m_data, nullptr)),
      m_capacity(std::exchange(other.m_capacity, 0)), m_size(std::exchange(other.m_size, 0)),
      m_lineStart(std::exchange(other.m_lineStart, 0))
{
}

void ReportWriter::grow(std::size_t needed)
{
    // A batched writer holds its batch and one more line; a keeping one a page or two to
    // begin with; others a few lines.
    const std::size_t start = m_out ? m_batch + 1024 : 8 * 1024;
    reallocate(std::max({needed, 2 * m_capacity, start, std::size_t(256)}));
}

void ReportWriter::reallocate(std::size_t capacity)
{
    void *data = std::realloc(m_data, capacity);
    if (!data)
        throw std::bad_alloc();
    m_data = static_cast<char *>(data);
    m_capacity = capacity;
}

ReportWriter &ReportWriter::FWide(double value, int width, int decimals)
{
    if (m_active) {
        const std::size_t room = static_cast<std::size_t>(std::max(width, 0) + kWideMax);
        char *start = this->room(room);
        const char *end = putFWide(start, value, width, decimals);
        m_size -= room - static_cast<std::size_t>(end - start);
    }
    return *this;
}

ReportWriter &ReportWriter::integers(std::initializer_list<long long> values)
{
    if (!m_active)
        return *this;
    for (const long long v : values) {
        char digits[24];
        digits[0] = ' ';
        const char *end = std::to_chars(digits + 1, digits + sizeof digits, v).ptr;
        text(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    return *this;
}

void ReportWriter::flush()
{
    if (!m_out || m_lineStart == 0)
        return;
    m_out->write(m_data, static_cast<std::streamsize>(m_lineStart));
    std::memmove(m_data, m_data + m_lineStart, m_size - m_lineStart);
    m_size -= m_lineStart;
    m_lineStart = 0;
}

std::string ReportWriter::take()
{
    if (m_lineStart == 0)
        return {};
    // Copied once at its exact size (a batch of analyses keeps thousands of texts: no room to
    // spare in each); a line still being built stays.
    std::string text(m_data, m_lineStart);
    std::memmove(m_data, m_data + m_lineStart, m_size - m_lineStart);
    m_size -= m_lineStart;
    m_lineStart = 0;
    return text;
}

void ReportWriter::blank(int count)
{
    for (int i = 0; i < count; ++i)
        end();
}

void ReportWriter::label(std::string_view labelText, std::string_view value)
{
    text("     ").text(labelText).text(value).end();
    underline(labelText);
}

void ReportWriter::underline(std::string_view labelText)
{
    blanks(5).fill('-', static_cast<int>(labelText.size())).end();
}

void ReportWriter::framed(const char *stars, const std::vector<std::string> &lines)
{
    blank(2);
    text("     ").text(stars).end();
    for (const auto &s : lines)
        text("     ").text(s).end();
    blank(2);
}

} // namespace engine
